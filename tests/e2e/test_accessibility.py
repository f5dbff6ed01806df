"""The title buttons as a screen reader reads them from another process: a
push button named by its hint, at its place on the screen, with a default
action that does what a click does: minimize takes the application to the
taskbar, close ends the program normally. The form keeps its title as its
name, and the system's accessibility library is loaded only once a reader
asks a button (the program's start does not pay for it)."""

import unittest

import radio
from radio import STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_UNAVAILABLE


def setUpModule():
    radio.hold_session()


class AccessibilityTest(radio.ProgramTest):
    def test_title_buttons_are_push_buttons_named_by_their_hints(self):
        for name, hint in radio.HINTS:
            with self.subTest(button=name):
                button = getattr(self.layout, name)
                read = radio.accessible(button)
                self.assertEqual(read["name"], hint)
                self.assertEqual(read["role"], radio.ROLE_SYSTEM_PUSHBUTTON)
                self.assertEqual(read["default_action"], "Press")
                self.assertEqual(read["children"], 0)
                # Shown, enabled, and never a keyboard stop.
                self.assertEqual(read["state_result"], 0)
                self.assertEqual(read["state"] & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE
                                                  | STATE_SYSTEM_FOCUSABLE), 0)
                # On the screen where the button is.
                left, top = self.layout.title_point(button["rect"][0], button["rect"][1])
                self.assertEqual(read["location"], [left, top, *radio.size(button["rect"])])

    def test_the_accessibility_library_loads_when_a_reader_first_asks_a_button(self):
        def loaded():
            modules = radio.probe("modules", self.form["pid"])
            self.assertIn("MuravaRadio.exe", modules)
            return "oleacc.dll" in (m.lower() for m in modules)
        self.assertFalse(loaded())
        radio.accessible(self.form)  # the system's own object: nothing of the program's
        self.assertFalse(loaded())
        radio.accessible(self.layout.close_button)
        self.assertTrue(loaded())

    def test_the_form_is_named_by_its_title(self):
        self.assertEqual(radio.accessible(self.form)["name"], radio.TITLE)

    def test_pressing_minimize_then_close(self):
        pressed = radio.probe("press", self.layout.min_button["hwnd"])
        self.assertEqual(pressed, {"found": True, "result": 0})
        form, app = self.wait_for_state(lambda form, app: app["iconic"],
                                        "the application to be minimized")
        self.assertFalse(form["visible"])
        self.assertTrue(self.program.running())
        self.assertTrue(radio.accessible(self.layout.min_button)["state"] & STATE_SYSTEM_INVISIBLE)

        # The close button is still there for a reader while the form is hidden.
        pressed = radio.probe("press", self.layout.close_button["hwnd"])
        self.assertEqual(pressed, {"found": True, "result": 0})
        self.assertEqual(self.program.wait_exit(), 0)
        self.assertEqual(self.program.windows(), [])


if __name__ == "__main__":
    unittest.main()
