"""The main window's control, played by the stand-in for the browser
control: the client keeps its control when the control refuses to be set
silent before it is active (the documented E_FAIL of a control without its
frame); a navigation of the page's own that fails shows the engine's error
page, not the client's offline screen; and the service's page closing the
main window (window.close()) closes the client as its close button does."""

import unittest

import radio


def setUpModule():
    global STATE
    STATE = radio.engine_session()


class SilentRefusedBeforeActivationTest(unittest.TestCase):
    """Silent "delegates ... to the top-level frame. If no frame exists, it
    returns E_FAIL": played from the start, until the control is in-place
    active."""

    def test_the_control_is_kept_and_script_errors_stay_silent(self):
        engine = radio.Engine(["silentfails"], state=STATE)
        program, _ = engine.start(self.addCleanup)
        self.assertEqual(engine.records(kind="call", i=1, name="Close"), [])
        self.assertEqual(engine.instances("freed"), [])
        after = engine.last_seq()
        engine.send("scripterror", 1)
        radio.poll(lambda: [a for a in engine.actions(1, after=after)
                            if a != "a script error in the page"], 10,
                   what="the script error to be decided")
        self.assertNotIn("showed its script error dialog", engine.actions(1, after=after))
        self.assertTrue(program.running())
        self.assertEqual(engine.faults(), [])


class PageOwnNavigationFailsTest(unittest.TestCase):
    """A navigation the page starts itself (a link, a form) that fails is the
    page's own matter: the control shows what it always shows (its error
    page), and the client's offline screen stays away."""

    def test_the_engine_shows_its_error_page(self):
        # The address, and how it fails: an HTTP status, a network error.
        cases = (("http://murava.example/gone.aspx", 404),
                 ("http://murava.example/far.aspx", 0x800C0005))  # INET_E_RESOURCE_NOT_FOUND
        engine = radio.Engine([f"answer {url} error {status}" for url, status in cases],
                              state=STATE)
        program, form = engine.start(self.addCleanup)
        for url, status in cases:
            with self.subTest(url=url):
                after = engine.last_seq()
                engine.send("navigate", 1, url)
                error = engine.wait(kind="event", i=1, name="NavigateError", after=after)
                self.assertEqual((error["url"], error["status"] & 0xFFFFFFFF), (url, status))
                self.assertEqual(error["cancel"], False)
                shown = engine.wait(kind="event", i=1, name="DocumentComplete", after=after)
                self.assertTrue(shown["url"].startswith("res://"), shown)
                offline = program.offline_screen(form["hwnd"])
                self.assertFalse(offline and offline["visible"], "the offline screen shows")
        self.assertEqual(engine.faults(), [])


class ClosedByThePageTest(unittest.TestCase):
    # The program does not listen to the main control's WindowClosing, so
    # the engine asks the user whether to close the window, and the client
    # stays. The client is to close as its close button closes it, without
    # the question; that is being built in the browser host. Flip this when
    # it lands.
    @unittest.expectedFailure
    def test_window_close_closes_the_client_without_asking(self):
        engine = radio.Engine(state=STATE)
        program, _ = engine.start(self.addCleanup)
        after = engine.last_seq()
        engine.send("close", 1)
        closing = engine.wait(kind="event", i=1, name="WindowClosing", after=after)
        self.assertEqual(closing["child"], False)
        self.assertNotIn("asked the user whether to close the window",
                         engine.actions(1, after=after))
        self.assertTrue(radio.within(lambda: not program.running(), radio.EXIT_TIMEOUT),
                        "the client has ended")
        self.assertEqual(program.process.returncode, 0)
        self.assertEqual(engine.faults(), [])


if __name__ == "__main__":
    unittest.main()
