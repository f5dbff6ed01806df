"""One client per user session. A second start while the first sits
minimized brings the first back at its place and in front, and ends with
exit code 0 having made nothing: no window, no request for the start page,
no look at the shortcut. Two starts at once give one client. A start during
the first one's shutdown (its window gone, its process still ending) waits
for it and then starts normally."""

import os
import unittest

import radio


def setUpModule():
    radio.hold_session()


class SingleInstanceTest(unittest.TestCase):
    def setUp(self):
        self.proxy = radio.RecordingProxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.env = {"RADIO_HTTP_PROXY": self.proxy.url}
        radio.park_pointer()

    def start(self, alone=True):
        program = radio.Program(env=self.env).start(alone)
        self.addCleanup(program.stop)
        return program

    def forms(self, program):
        return [w for w in program.windows() if radio.is_form(w)]

    def test_a_second_start_brings_the_minimized_client_to_the_front(self):
        first = self.start()
        form = first.wait_for_form()
        radio.poll(lambda: radio.start_page_requests(self.proxy), 20,
                   what="the start page's request")
        layout = radio.FormLayout(form)
        radio.click(*layout.centre(layout.min_button))
        radio.poll(lambda: first.window(form["owner"])["iconic"], 10,
                   what="the client to be minimized")
        # Gone, the shortcut shows whether the second start looked for it.
        link = os.path.join(radio.desktop_folder(), radio.SHORTCUT_NAME)
        os.remove(link)

        second = self.start(alone=False)
        self.assertEqual(second.wait_exit(radio.START_TIMEOUT), 0)

        back = radio.poll(lambda: (w := first.window(form["hwnd"])) and w["visible"] and w, 10,
                          what="the client to come back")
        self.assertEqual(back["rect"], form["rect"])
        self.assertFalse(first.window(form["owner"])["iconic"])
        radio.poll(lambda: radio.probe("foreground")["hwnd"] == form["hwnd"], 10,
                   what="the client in front")
        self.assertTrue(first.running())
        self.assertEqual(len(self.forms(first)), 1)
        self.assertEqual(len(radio.start_page_requests(self.proxy)), 1, self.proxy.recorded())
        self.assertFalse(os.path.lexists(link), "the second start wrote the shortcut")

    def test_two_starts_at_once_give_one_client(self):
        programs = [self.start(), self.start(alone=False)]
        ended = radio.poll(lambda: [p for p in programs if not p.running()], radio.START_TIMEOUT,
                           what="one of the two starts to end")
        self.assertEqual(len(ended), 1)
        self.assertEqual(ended[0].wait_exit(), 0)
        running = next(p for p in programs if p is not ended[0])
        form = running.wait_for_form()
        self.assertEqual([w["hwnd"] for w in self.forms(running)], [form["hwnd"]])
        radio.poll(lambda: radio.start_page_requests(self.proxy), 20,
                   what="the start page's request")
        self.assertEqual(len(radio.start_page_requests(self.proxy)), 1, self.proxy.recorded())

    def test_a_start_during_the_first_ones_shutdown_starts_normally(self):
        first = self.start()
        layout = radio.FormLayout(first.wait_for_form())
        radio.click(*layout.centre(layout.close_button))
        radio.poll(lambda: not self.forms(first), 10, what="the first client's window to go")
        self.assertTrue(first.running(), "no shutdown left to start into")

        second = self.start(alone=False)
        self.assertEqual(first.wait_exit(), 0)
        form = second.wait_for_form()
        self.assertTrue(second.running())
        layout = radio.FormLayout(form)
        radio.click(*layout.centre(layout.close_button))
        self.assertEqual(second.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
