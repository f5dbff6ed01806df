"""What of the engine's own user interface the client lets through, played
by the stand-in for the browser control: the engine's context menu only in
text fields and on selected text; every key pressed in the page goes to the
control first, through the program's real message loop, the browser's
window shortcuts (Ctrl+N, Ctrl+O, Ctrl+L, Ctrl+P, Ctrl+S) taken by the
client so that the engine does nothing with them, Tab, the clipboard keys,
Ctrl+A and F5 the engine's, any other key the page's; and a script error
taken by the client without a dialog while the page's scripts go on, the
control never set silent (which would hide the engine's other prompts)."""

import unittest

import radio

START_URL = f"http://{radio.SERVICE_HOST}{radio.START_PAGE_PATH}"


def setUpModule():
    global STATE
    STATE = radio.engine_session()


class PageUiTest(unittest.TestCase):
    """One run: the user clicks into the page, then each case plays."""

    @classmethod
    def setUpClass(cls):
        cls.engine = radio.Engine(state=STATE)
        cls.program, cls.form = cls.engine.start(cls.addClassCleanup)
        page = cls.engine.window(1)
        left, top, right, bottom = page["rect"]
        cls.centre = ((left + right) // 2, (top + bottom) // 2)
        cls.colour = radio.Screenshot().pixel(*cls.centre)
        after = cls.engine.last_seq()
        # The pointer stays there: without a window manager the keyboard
        # follows it.
        radio.click(*cls.centre)
        cls.engine.wait(kind="engine", i=1, action="a click into the page", after=after)

    def press(self, keys):
        """Presses `keys` (xdotool's names) in the page and returns the
        records they made, once the key's release has come through."""
        after = self.engine.last_seq()
        radio.key(keys)
        radio.poll(lambda: [r for r in self.engine.records(kind="call", i=1,
                                                           name="TranslateAccelerator")
                            if r["seq"] > after and r["message"] == "WM_KEYUP"],
                   10, what=f"{keys} to be released in the page")
        return [r for r in self.engine.records() if r["seq"] > after]

    def test_the_click_lands_in_the_page_which_takes_the_focus(self):
        self.assertEqual(self.colour, radio.PAGE_COLOUR)
        self.assertTrue(self.engine.records(kind="site", i=1, name="OnUIActivate"))
        focus = radio.gui_thread(self.form["hwnd"], state=STATE)["focus"]
        self.assertEqual(focus, self.engine.window(1)["hwnd"])

    def test_keys_go_to_the_control_first_and_each_to_its_owner(self):
        # key, what the engine does with it (None: nothing), whether the
        # page's window gets it.
        cases = (
            ("ctrl+n", None, False),
            ("ctrl+o", None, False),
            ("ctrl+l", None, False),
            ("ctrl+p", None, False),
            ("ctrl+s", None, False),
            ("ctrl+c", "copied the selection", False),
            ("ctrl+x", "cut the selection", False),
            ("ctrl+v", "pasted", False),
            ("ctrl+a", "selected all", False),
            ("Tab", "moved the focus within the page", False),
            ("shift+Tab", "moved the focus back within the page", False),
            ("F5", "refreshed the page", False),
            ("a", None, True),
        )
        for keys, action, page_gets_it in cases:
            with self.subTest(keys=keys):
                made = self.press(keys)
                # The control's TranslateAccelerator saw the key's press.
                downs = [r for r in made if r["kind"] == "call" and r["message"] == "WM_KEYDOWN"]
                self.assertTrue(downs, made)
                actions = [r["action"] for r in made if r["kind"] == "engine"]
                self.assertEqual(actions, [action] if action else [])
                main_key = downs[-1]["key"]
                got = [r for r in made if r["kind"] == "key" and r["key"] == main_key]
                self.assertEqual(bool(got), page_gets_it, made)
                if page_gets_it:
                    self.assertTrue([r for r in made if r["kind"] == "key"
                                     and r["message"] == "WM_CHAR" and r["key"] == ord(keys)])

    def test_the_engine_menu_shows_only_in_text_fields_and_on_selected_text(self):
        # CONTEXT_MENU_*: the place's kind, and whether the engine's menu
        # shows there.
        cases = ((radio.CONTEXT_MENU_DEFAULT, False), (1, False),  # an image
                 (radio.CONTEXT_MENU_CONTROL, True), (3, False),  # a table
                 (radio.CONTEXT_MENU_TEXTSELECT, True), (5, False))  # a link
        for kind, shown in cases:
            with self.subTest(kind=kind):
                after = self.engine.last_seq()
                self.engine.send("contextmenu", 1, kind)
                done = self.engine.wait(kind="engine", i=1, menu=kind, after=after)
                self.assertEqual(done["action"],
                                 "showed its context menu" if shown else "showed no context menu")

    def test_a_script_error_is_taken_without_a_dialog_and_the_scripts_go_on(self):
        after = self.engine.last_seq()
        self.engine.send("scripterror", 1)
        self.engine.wait(kind="engine", i=1, action="a script error in the page", after=after)
        radio.poll(lambda: len(self.engine.actions(1, after=after)) >= 2, 10,
                   what="the script error to be decided")
        # The site's command target answered S_OK and VARIANT_TRUE.
        answer = self.engine.wait(kind="site", i=1, name="script error answer", after=after)
        self.assertEqual(answer["out"], True, answer)
        self.assertEqual(self.engine.actions(1, after=after),
                         ["a script error in the page", "runs the page's scripts on"])

    def test_the_control_is_never_set_silent(self):
        self.assertEqual(self.engine.records(kind="call", name="put_Silent"), [])

    def test_nothing_breaks(self):
        self.assertTrue(self.program.running())
        self.assertEqual(self.engine.faults(), [])


if __name__ == "__main__":
    unittest.main()
