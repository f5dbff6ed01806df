"""Every Windows language: on a system whose code page is 1252 (en_US) or
932 (ja_JP) the client names itself, its buttons and its shortcut exactly as
on the Chinese system (code page 936): the titles of its window and of the
window that carries its taskbar button, the hints of the title buttons, the
one desktop shortcut with its target and description, and the title bar's
picture, drawn with the same font. Each language runs in a prefix of its
own; the Chinese picture comes from the build's own prefix."""

import os
import unittest

import radio


def setUpModule():
    global CHINESE_TITLE_BAR
    with radio.Session(), radio.Program() as program:
        CHINESE_TITLE_BAR, _, _ = radio.title_bar_picture(program)


def shortcuts(folder):
    return sorted(name for name in os.listdir(folder) if name.lower().endswith(".lnk"))


class LanguageChecks:
    locale = None

    @classmethod
    def setUpClass(cls):
        cls.state = radio.locale_state(cls.locale)
        radio.hold_session(cls.state, cls.addClassCleanup)
        cls.desktop = radio.desktop_folder(cls.state)
        for name in shortcuts(cls.desktop):
            os.remove(os.path.join(cls.desktop, name))
        cls.program, cls.form = radio.start_shown(cls.addClassCleanup, state=cls.state)
        cls.layout = radio.FormLayout(cls.form)

    def test_the_system_runs_under_the_locales_code_page(self):
        self.assertEqual(radio.probe("codepage", state=self.state)["acp"], self.code_page)

    def test_window_and_taskbar_window_are_named_after_the_service(self):
        self.assertEqual(self.form["title_w"], radio.TITLE)
        app = next(w for w in self.program.windows() if w["hwnd"] == self.form["owner"])
        self.assertEqual(app["title_w"], radio.TITLE)
        self.assertEqual(radio.x_window_name(self.form["rect"]), radio.TITLE)

    def test_title_buttons_hint_in_chinese(self):
        for name, text in radio.HINTS:
            with self.subTest(button=name):
                radio.park_pointer()
                radio.poll(lambda: not self.program.shown_hints(), 10, what="earlier hints to go")
                radio.rest(*self.layout.centre(getattr(self.layout, name)))
                tip = radio.poll(lambda: next(iter(self.program.shown_hints()), None), 10,
                                 what=f"the hint of the {name}")
                self.assertEqual(tip["title_w"], text)
        radio.park_pointer()

    def test_one_shortcut_named_after_the_service_points_at_the_program(self):
        link_path = os.path.join(self.desktop, radio.SHORTCUT_NAME)
        radio.poll(lambda: os.path.isfile(link_path), 10, what="the shortcut")
        self.assertEqual(shortcuts(self.desktop), [radio.SHORTCUT_NAME])
        desktop = radio.probe("desktop", state=self.state)["path"]
        link = radio.probe("shortcut", desktop + "\\" + radio.SHORTCUT_NAME, state=self.state)
        self.assertTrue(link["loaded"], link)
        self.assertEqual(link["path_w"].lower(),
                         radio.windows_path(radio.EXE, state=self.state).lower())
        self.assertEqual(link["description_w"], radio.TITLE)

    def test_title_bar_looks_as_on_the_chinese_system(self):
        rows, shot, rect = radio.title_bar_picture(self.program)
        shot.save(f"title_bar_{self.locale.split('.')[0]}.png", rect)
        self.assertEqual(len(rows), len(CHINESE_TITLE_BAR))
        differing = [y for y, (row, chinese) in enumerate(zip(rows, CHINESE_TITLE_BAR))
                     if row != chinese]
        self.assertEqual(differing, [], "rows of the title bar that differ")


class EnglishSystemTest(LanguageChecks, unittest.TestCase):
    locale = "en_US.UTF-8"
    code_page = 1252


class JapaneseSystemTest(LanguageChecks, unittest.TestCase):
    locale = "ja_JP.UTF-8"
    code_page = 932


if __name__ == "__main__":
    unittest.main()
