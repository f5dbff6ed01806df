"""What the service's page tells the client through window.external, played
by the stand-in for the browser control: what plays becomes the taskbar's
and the window's title (any text, whatever the system's code page); the
page's handlers answer the media keys, pressed with the client in front,
or behind another window as the shell brings them, but never the volume
keys; and a page anywhere else finds no methods."""

import unittest

import radio

TITLE = radio.TITLE
# APPCOMMAND_*: what a media or volume key asks for (WM_APPCOMMAND's lParam
# has it in its high word).
MEDIA_NEXTTRACK, MEDIA_PLAY_PAUSE, VOLUME_UP = 11, 14, 10
HSHELL_APPCOMMAND = 12
DISP_E_UNKNOWNNAME = 0x80020006


def setUpModule():
    global STATE
    STATE = radio.engine_session()


def app_command(command):
    return command << 16


class MediaTest(unittest.TestCase):
    """One run: the page tells what plays and takes the keys."""

    @classmethod
    def setUpClass(cls):
        cls.engine = radio.Engine(state=STATE)
        cls.program, cls.form = cls.engine.start(cls.addClassCleanup)

    def call(self, method, *arguments):
        """The page's external.<method>(arguments): the call's record."""
        after = self.engine.last_seq()
        self.engine.send("external", 1, method, *arguments)
        return radio.poll(lambda: next(
            (r for r in self.engine.records(kind="engine", i=1) if r["seq"] > after
             and r["action"].startswith("the page")), None), 10, what=f"{method} to return")

    def titles(self):
        form = self.program.window(self.form["hwnd"])
        return form["title_w"], self.program.window(self.form["owner"])["title_w"]

    def handled(self, after, name):
        """The calls of the page's function `name` since `after`."""
        return [r for r in self.engine.records(kind="script", object=f"function:{name}")
                if r["seq"] > after]

    def test_what_plays_is_the_title_of_the_taskbar_button_and_the_window(self):
        self.assertEqual(self.call("setNowPlaying", '"夜曲 - 周杰伦"')["hr"], radio.S_OK)
        self.assertEqual(self.titles(), (f"夜曲 - 周杰伦 · {TITLE}",) * 2)
        self.call("setNowPlaying", '""')
        self.assertEqual(self.titles(), (TITLE, TITLE))

    def test_a_wrong_call_is_a_script_error_and_changes_nothing(self):
        for arguments in ((1,), (), ('"a"', '"b"')):
            with self.subTest(arguments=arguments):
                self.assertNotEqual(self.call("setNowPlaying", *arguments)["hr"], radio.S_OK)
                self.assertEqual(self.titles(), (TITLE, TITLE))
        self.assertNotEqual(self.call("setPlaybackState", '"loud"')["hr"], radio.S_OK)
        self.assertTrue(self.program.running())

    def test_media_keys_reach_the_pages_handlers(self):
        self.assertEqual(self.call("setActionHandler", '"playpause"', "function:toggle")["hr"],
                         radio.S_OK)
        self.call("setActionHandler", '"nexttrack"', "function:next")
        self.call("setPlaybackState", '"playing"')
        hwnd = self.form["hwnd"]
        # In front: a key typed (Wine sends it as WM_APPCOMMAND to the window
        # with the focus, which hands it up to the main window). Without a
        # window manager the keyboard goes where the pointer is.
        radio.poll(lambda: radio.probe("foreground", state=STATE)["hwnd"] == hwnd, 10,
                   what="the client in front")
        layout = radio.FormLayout(self.program.window(hwnd))
        radio.move(*layout.title_point(60, 12))
        after = self.engine.last_seq()
        radio.key("XF86AudioPlay")
        called = radio.poll(lambda: self.handled(after, "toggle"), 10, what="the play key")
        self.assertEqual(called[0]["args"], ["playpause"])
        # Posted as the system posts it.
        after = self.engine.last_seq()
        radio.probe("post", hwnd, "WM_APPCOMMAND", hwnd, app_command(MEDIA_NEXTTRACK),
                    state=STATE)
        radio.poll(lambda: self.handled(after, "next"), 10, what="the next-track key")
        # Behind another window, the shell brings the keys no window in
        # front took (Wine's shell hook never registers: posted here as the
        # shell posts it).
        with radio.Program(radio.SAMPLE, state=STATE) as other:
            other.wait_for(radio.is_form, what="another window in front")
            after = self.engine.last_seq()
            radio.probe("post", hwnd, "SHELLHOOK", HSHELL_APPCOMMAND,
                        app_command(MEDIA_PLAY_PAUSE), state=STATE)
            radio.poll(lambda: self.handled(after, "toggle"), 10, what="the shell's key")
        # The volume keys stay the system's.
        after = self.engine.last_seq()
        radio.probe("post", hwnd, "WM_APPCOMMAND", hwnd, app_command(VOLUME_UP), state=STATE)
        radio.probe("post", hwnd, "SHELLHOOK", HSHELL_APPCOMMAND, app_command(VOLUME_UP),
                    state=STATE)
        radio.stays(lambda: not [r for r in self.engine.records(kind="script")
                                 if r["seq"] > after], 2, "no handler for the volume")
        self.assertEqual(self.engine.faults(), [])

    def test_a_second_start_still_finds_the_client_playing(self):
        self.call("setNowPlaying", '"夜曲"')
        second = radio.Program(env=self.engine.env, state=STATE).start(alone=False)
        self.addCleanup(second.stop)
        self.assertEqual(second.wait_exit(radio.START_TIMEOUT), 0)
        self.assertTrue(self.program.running())
        self.call("setNowPlaying", '""')


class ContractOnlyForTheServiceTest(unittest.TestCase):
    def test_a_page_elsewhere_and_a_new_window_find_no_methods(self):
        engine = radio.Engine(state=STATE)
        program, form = engine.start(self.addCleanup)
        engine.send("open", 1, f"http://{radio.SERVICE_HOST}/pay.aspx")
        new = engine.wait(kind="event", i=1, name="NewWindow3")["ppdisp"]
        engine.wait(kind="event", i=new, name="DocumentComplete")
        after = engine.last_seq()
        engine.send("external", new, "setNowPlaying", '"x"')
        engine.wait(kind="engine", i=new, action="the page's call finds no window.external",
                    after=after)
        engine.send("navigate", 1, "http://elsewhere.example/")
        engine.wait(kind="event", i=1, name="DocumentComplete", url="http://elsewhere.example/",
                    after=after)
        engine.send("external", 1, "setNowPlaying", '"x"')
        engine.wait(kind="engine", i=1, action="the page's call names no method", after=after)
        self.assertEqual(program.window(form["owner"])["title_w"], TITLE)


class EnglishSystemTest(unittest.TestCase):
    """Under code page 1252 the title keeps every character."""

    def test_a_chinese_title_on_an_english_system(self):
        state = radio.engine_session("en_US.UTF-8", self.addCleanup)
        engine = radio.Engine(state=state)
        program, form = engine.start(self.addCleanup)
        engine.send("external", 1, "setNowPlaying", '"夜曲 Søren 한"')
        expected = f"夜曲 Søren 한 · {TITLE}"
        radio.poll(lambda: program.window(form["owner"])["title_w"] == expected, 10,
                   what="the taskbar's title")
        self.assertEqual(program.window(form["hwnd"])["title_w"], expected)


if __name__ == "__main__":
    unittest.main()
