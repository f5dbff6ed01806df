"""The start page failing: the client covers the body with its own screen
(the logo, what went wrong, a countdown, a "retry now" button that a screen
reader reads and presses), asks again after 2, 4, 8, ... seconds, at once on
"retry now", when the window comes back from the taskbar or when the machine
wakes up, never while an attempt still runs, gives an attempt up after 30 s
without an answer, and takes the screen away at the first answer. A test
proxy on 127.0.0.1 stands in for the network: closed, answering 503, or
never answering."""

import contextlib
import time
import unittest

import radio
from radio import ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_UNAVAILABLE

NETWORK_TEXT = "无法连接到服务器，请检查网络连接。"
NO_ANSWER_TEXT = "服务器没有响应，暂时无法收听。"
# WM_POWERBROADCAST's word for the machine woken from sleep.
PBT_APMRESUMEAUTOMATIC = 0x12
# How long the client waits for an answer to its request.
NO_ANSWER_SECONDS = 30
RETRY = "立即重试"
# How long past its due time a request may come (Wine's start of a
# connection, the probe's own time).
SLACK = 1.5


def setUpModule():
    radio.hold_session()


def http_text(status):
    return f"服务器返回错误（HTTP {status}），暂时无法收听。"


class OfflineRun:
    """A run of the program whose start page goes through `proxy_url`."""

    def __init__(self, test, proxy_url, state=radio.WINE_STATE):
        self.state = state
        self.program = radio.Program(env={"RADIO_HTTP_PROXY": proxy_url}, state=state).start()
        test.addCleanup(self.program.stop)
        radio.park_pointer()
        self.form = self.program.wait_for_form()

    def screen(self):
        """The offline screen over the body, once there; None otherwise."""
        return self.program.offline_screen(self.form["hwnd"])

    def wait_screen(self, text=None, timeout=20):
        def shown():
            screen = self.screen()
            if screen and screen["visible"] and (text is None or screen["title_w"] == text):
                return screen
            return None
        return radio.poll(shown, timeout, what=f"the offline screen ({text})")

    def button(self):
        return self.wait_screen()["children"][0]

    def read_button(self):
        return radio.probe("accessible", self.button()["hwnd"], state=self.state)


def page_requests(proxy):
    """When each request for the start page arrived (other requests, such as
    Wine's own, do not count)."""
    return [at for _, at in radio.start_page_requests(proxy)]


def wait_requests(proxy, count, timeout):
    return radio.poll(lambda: len(page_requests(proxy)) >= count, timeout,
                      what=f"{count} requests for the start page")


class UnreachableThenBackTest(unittest.TestCase):
    def test_screen_while_unreachable_then_the_page_at_the_next_attempt(self):
        port = radio.free_port()
        run = OfflineRun(self, f"http://127.0.0.1:{port}")
        screen = run.wait_screen(NETWORK_TEXT)
        # Over the whole body, under the title bar.
        layout = radio.FormLayout(run.program.window(run.form["hwnd"]))
        left, top, right, bottom = screen["rect"]
        self.assertEqual((left, top), (0, radio.size(layout.title["rect"])[1]))
        self.assertEqual((right, bottom), tuple(layout.form["client_size"]))
        button = run.read_button()
        self.assertEqual(button["name"], RETRY)
        self.assertEqual(button["role"], ROLE_SYSTEM_PUSHBUTTON)
        self.assertTrue(button["state"] & STATE_SYSTEM_FOCUSABLE)
        radio.Screenshot().save("offline.png", run.form["rect"])

        with radio.RecordingProxy(port) as proxy:
            came = time.monotonic()
            # Within the pause that runs now: at most the longest so far
            # (the first pauses are 2, 4, 8 and 16 s).
            wait_requests(proxy, 1, 16 + SLACK)
            self.assertLess(page_requests(proxy)[0] - came, 16 + SLACK)
            radio.poll(lambda: not run.screen()["visible"], 10, what="the screen to go")
            # The page is there: no attempt follows.
            radio.stays(lambda: len(page_requests(proxy)) == 1, 5, "one request")


class ServiceErrorTest(unittest.TestCase):
    def test_three_503s_then_the_page_take_four_requests_with_growing_pauses(self):
        with radio.RecordingProxy(answers=(503, 503, 503, 200)) as proxy:
            run = OfflineRun(self, proxy.url)
            run.wait_screen(http_text(503))
            wait_requests(proxy, 4, 2 + 4 + 8 + 3 * SLACK + 10)
            radio.poll(lambda: not run.screen()["visible"], 10, what="the screen to go")
            radio.stays(lambda: len(page_requests(proxy)) == 4, 4, "four requests")
            arrived = page_requests(proxy)
            self.assertEqual(len(arrived), 4, proxy.recorded())
            pauses = [b - a for a, b in zip(arrived, arrived[1:])]
            for pause, due in zip(pauses, (2, 4, 8)):
                self.assertGreaterEqual(pause, due - 0.3, pauses)
                self.assertLess(pause, due + SLACK, pauses)
            # Each the same request as the first.
            lines = [line for line, _ in radio.start_page_requests(proxy)]
            self.assertEqual(set(lines), {lines[0]})


class RetryNowTest(unittest.TestCase):
    def test_the_button_a_reader_presses_the_return_and_waking_up_ask_at_once(self):
        with radio.RecordingProxy(answers=(503,)) as proxy:
            run = OfflineRun(self, proxy.url)
            # Three failures: the next attempt is 8 s away.
            wait_requests(proxy, 3, 2 + 4 + 2 * SLACK + 10)
            run.wait_screen(http_text(503))
            for ask in ("click", "press", "restore", "resume"):
                with self.subTest(ask=ask):
                    before = len(page_requests(proxy))
                    # Each failure's pause is at least 8 s from here on.
                    radio.poll(lambda: run.read_button()["state"] & STATE_SYSTEM_UNAVAILABLE == 0,
                               5, what="the button to be enabled")
                    asked = time.monotonic()
                    if ask == "click":
                        layout = radio.FormLayout(run.program.window(run.form["hwnd"]))
                        left, top = layout.origin
                        l, t, r, b = run.button()["rect"]
                        sl, st, _, _ = layout.offline["rect"]
                        radio.click(left + sl + (l + r) // 2, top + st + (t + b) // 2)
                        radio.park_pointer()
                    elif ask == "press":
                        pressed = radio.probe("press", run.button()["hwnd"])
                        self.assertEqual(pressed, {"found": True, "result": 0})
                    elif ask == "resume":
                        # The machine awake again, as the system tells its
                        # windows.
                        radio.probe("post", run.form["hwnd"], "WM_POWERBROADCAST",
                                    PBT_APMRESUMEAUTOMATIC)
                    else:
                        app = run.form["owner"]
                        radio.probe("syscommand", run.form["hwnd"], "minimize")
                        radio.poll(lambda: run.program.window(app)["iconic"], 10,
                                   what="the client to be minimized")
                        radio.stays(lambda: len(page_requests(proxy)) == before, 1,
                                    "no attempt while it is down there")
                        asked = time.monotonic()
                        radio.probe("restore", app)
                    wait_requests(proxy, before + 1, SLACK + 2)
                    self.assertLess(page_requests(proxy)[before] - asked, SLACK + 1)


class HangingPageTest(unittest.TestCase):
    def test_no_second_request_while_an_attempt_hangs(self):
        with radio.RecordingProxy(answers=(503, radio.RecordingProxy.HANG)) as proxy:
            run = OfflineRun(self, proxy.url)
            run.wait_screen(http_text(503))
            wait_requests(proxy, 2, 2 + SLACK + 10)
            # The retry hangs: the button waits, and neither it nor the
            # window's return asks again.
            radio.poll(lambda: run.read_button()["state"] & STATE_SYSTEM_UNAVAILABLE, 5,
                       what="the button to wait")
            self.assertNotEqual(radio.probe("press", run.button()["hwnd"])["result"], 0)
            radio.probe("syscommand", run.form["hwnd"], "minimize")
            radio.probe("restore", run.form["owner"])
            radio.stays(lambda: len(page_requests(proxy)) == 2, 8,
                        "no request after the hanging one")


class NeverAnsweringPageTest(unittest.TestCase):
    def test_an_attempt_without_an_answer_fails_in_time_and_the_next_brings_the_page(self):
        # The proxy takes the first request and says nothing, as a server
        # that hangs or a connection half open after sleep does.
        with radio.RecordingProxy(answers=(radio.RecordingProxy.HANG, 200)) as proxy:
            run = OfflineRun(self, proxy.url)
            wait_requests(proxy, 1, 10)
            asked = page_requests(proxy)[0]
            run.wait_screen(NO_ANSWER_TEXT, NO_ANSWER_SECONDS + 10)
            shown = time.monotonic()
            self.assertGreater(shown - asked, NO_ANSWER_SECONDS - 1)
            self.assertLess(shown - asked, NO_ANSWER_SECONDS + 2 * SLACK)
            # The next attempt follows on the schedule, and brings the page.
            wait_requests(proxy, 2, 2 + SLACK + 5)
            radio.poll(lambda: not run.screen()["visible"], 10, what="the screen to go")
            radio.stays(lambda: len(page_requests(proxy)) == 2, 3, "two requests")


class EnglishSystemTest(unittest.TestCase):
    """Under code page 1252 the texts are the same, and the button is drawn
    as on the Chinese system."""

    @staticmethod
    def button_picture(run):
        """The button as drawn, once two looks agree (an attempt in between
        shows it waiting)."""
        radio.park_pointer()
        form = run.program.window(run.form["hwnd"])
        layout = radio.FormLayout(form)
        left, top = layout.origin
        sl, st, _, _ = layout.offline["rect"]
        l, t, r, b = layout.offline["children"][0]["rect"]

        def look():
            shot = radio.Screenshot()
            return [bytes(c for x in range(left + sl + l, left + sl + r) for c in shot.pixel(x, y))
                    for y in range(top + st + t, top + st + b)]
        last = look()
        for _ in range(5):
            again = look()
            if again == last:
                return again
            last = again
        raise AssertionError("the button keeps changing")

    def test_texts_and_button_as_on_the_chinese_system(self):
        pictures = {}
        for state in (radio.WINE_STATE, radio.locale_state("en_US.UTF-8")):
            session = contextlib.nullcontext() if state == radio.WINE_STATE else radio.Session(state)
            with self.subTest(state=state), session:
                run = OfflineRun(self, f"http://127.0.0.1:{radio.free_port()}", state)
                self.assertEqual(run.wait_screen()["title_w"], NETWORK_TEXT)
                self.assertEqual(run.button()["title_w"], RETRY)
                self.assertEqual(run.read_button()["name"], RETRY)
                radio.poll(lambda: run.read_button()["state"] & STATE_SYSTEM_UNAVAILABLE == 0, 10,
                           what="the button to be enabled")
                pictures[state] = self.button_picture(run)
                run.program.stop()
        chinese, english = pictures.values()
        self.assertEqual(english, chinese)


if __name__ == "__main__":
    unittest.main()
