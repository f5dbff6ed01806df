"""The main window's control, played by the stand-in for the browser
control: the client keeps its control when the control refuses to be set
silent before it is active (the documented E_FAIL of a control without its
frame); the page's own navigations that fail, which bring the client's
screen when they were to the service and failed for the network or the
service, and never send a form twice; and the service's page closing the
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


START_URL = f"http://{radio.SERVICE_HOST}{radio.START_PAGE_PATH}"
NEWS_URL = f"http://{radio.SERVICE_HOST}/news.aspx?id=7"
PAY_URL = f"http://{radio.SERVICE_HOST}/pay.aspx"
INET_E_RESOURCE_NOT_FOUND = 0x800C0005
INET_E_CANNOT_CONNECT = 0x800C0004


class PageOwnNavigationsTest(unittest.TestCase):
    """The page's own navigations at the top of the main window: to the
    service's host they are watched, and a network error or a 5xx brings
    the client's screen and its retries, each asking again for the address
    that failed, but for a form's, which is never sent twice; a 4xx, and
    anything elsewhere, is the page's own matter, and the control shows what
    it always shows."""

    def setUp(self):
        self.engine = radio.Engine(state=STATE)
        self.program, self.form = self.engine.start(self.addCleanup)

    def screen(self):
        offline = self.program.offline_screen(self.form["hwnd"])
        return offline if offline and offline["visible"] else None

    def wait_screen(self):
        return radio.poll(self.screen, 10, what="the offline screen")

    def navigations_asked(self, after):
        """The navigations the client asked the control for itself."""
        return [r for r in self.engine.records(kind="call", i=1, name="Navigate")
                if r["seq"] > after]

    def test_a_4xx_and_another_hosts_failure_are_the_engines(self):
        cases = ((f"http://{radio.SERVICE_HOST}/gone.aspx", 404),
                 ("http://elsewhere.example/far", INET_E_RESOURCE_NOT_FOUND))
        for url, status in cases:
            with self.subTest(url=url):
                self.engine.send("answer", url, "error", status)
                after = self.engine.last_seq()
                self.engine.send("navigate", 1, url)
                error = self.engine.wait(kind="event", i=1, name="NavigateError", after=after)
                self.assertEqual((error["url"], error["status"] & 0xFFFFFFFF), (url, status))
                self.assertEqual(error["cancel"], False)
                shown = self.engine.wait(kind="event", i=1, name="DocumentComplete", after=after)
                self.assertTrue(shown["url"].startswith("res://"), shown)
                radio.stays(lambda: not self.screen(), 2, "no offline screen")
                self.assertEqual(self.navigations_asked(after), [])

    def test_a_failed_reload_brings_the_screen_and_the_page_comes_back(self):
        self.engine.send("answer", START_URL, "error", 503)
        after = self.engine.last_seq()
        self.engine.send("reload", 1)
        error = self.engine.wait(kind="event", i=1, name="NavigateError", after=after)
        self.assertEqual(error["cancel"], True, "the engine's error page is not shown")
        self.assertEqual(self.wait_screen()["title_w"],
                         "服务器返回错误（HTTP 503），暂时无法收听。")
        self.engine.send("answer", START_URL, "complete")
        # The next attempt, 2 s later: the same address, and the page.
        asked = radio.poll(lambda: self.navigations_asked(after), 10, what="the retry")
        self.assertEqual(asked[0]["url"], START_URL)
        radio.poll(lambda: not self.screen(), 10, what="the screen to go")
        self.assertEqual(self.engine.faults(), [])

    def test_a_failed_link_is_asked_for_again(self):
        self.engine.send("answer", NEWS_URL, "error", INET_E_CANNOT_CONNECT)
        after = self.engine.last_seq()
        self.engine.send("navigate", 1, NEWS_URL)
        self.assertEqual(self.wait_screen()["title_w"], "无法连接到服务器，请检查网络连接。")
        self.engine.send("answer", NEWS_URL, "complete")
        asked = radio.poll(lambda: self.navigations_asked(after), 10, what="the retry")
        self.assertEqual(asked[0]["url"], NEWS_URL)
        radio.poll(lambda: not self.screen(), 10, what="the screen to go")

    def test_form_data_is_never_sent_twice(self):
        self.engine.send("answer", PAY_URL, "error", 502)
        after = self.engine.last_seq()
        self.engine.send("navigate", 1, PAY_URL, "post", "amount=5")
        posted = self.engine.wait(kind="event", i=1, name="BeforeNavigate2", after=after)
        self.assertEqual(posted.get("post"), "amount=5", posted)
        self.wait_screen()
        # The retry opens the start page, with no form data, and the page
        # is back; the form's address is never asked for again.
        asked = radio.poll(lambda: self.navigations_asked(after), 10, what="the retry")
        self.assertEqual(asked[0]["url"], START_URL)
        self.assertNotIn("post", asked[0])
        radio.poll(lambda: not self.screen(), 10, what="the screen to go")
        radio.stays(lambda: len(self.engine.events(1, "BeforeNavigate2", after=after)) == 2, 3,
                    "nothing sent after the start page")
        self.assertEqual([e["url"] for e in self.engine.events(1, "BeforeNavigate2", after=after)],
                         [PAY_URL, START_URL])


class ClosedByThePageTest(unittest.TestCase):
    """The service's page closing the main window (window.close()): the
    client ends as its close button ends it, without the engine's question
    to the user and never with an empty body."""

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
