"""The main window is fixed: nothing maximizes it. A double-click on its
caption strip (real X input), a maximize command sent by another program and
another program's ShowWindow leave it where and as it was, and it still
drags afterwards. A maximize of the window that carries the taskbar button
gives the minimized client back as it was. A form that another program's
ShowWindow minimizes and then maximizes comes back where it was, or stays
minimized: it is never left somewhere with neither state."""

import unittest

import radio

WS_MAXIMIZE = 0x01000000


def setUpModule():
    radio.hold_session()


class RefusedMaximizeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program, form = radio.start_shown(cls.addClassCleanup)
        cls.hwnd = form["hwnd"]

    def form(self):
        return self.program.window(self.hwnd)

    def assertUnchanged(self, before):
        def unchanged():
            after = self.form()
            self.assertEqual(after["rect"], before["rect"])
            self.assertEqual(after["style"] & WS_MAXIMIZE, 0)
            self.assertTrue(after["visible"])
            return True
        # Long enough for a maximize to show.
        radio.stays(unchanged, 1, "the form as it was")

    def test_maximize_is_refused_whichever_way_it_comes(self):
        ways = (
            ("double-click on the caption strip", self.double_click_caption),
            ("another program's maximize command",
             lambda: radio.probe("syscommand", self.hwnd, "maximize")),
            ("another program's ShowWindow", lambda: radio.probe("show", self.hwnd, "maximize")),
        )
        for name, maximize in ways:
            with self.subTest(way=name):
                before = self.form()
                maximize()
                self.assertUnchanged(before)
                radio.park_pointer()

        # And the caption strip still drags.
        before = self.form()
        start = radio.FormLayout(before).title_point(280, 12)
        expected = [before["rect"][0] + 40, before["rect"][1] + 30,
                    before["rect"][2] + 40, before["rect"][3] + 30]
        radio.drag_title(self.hwnd, start, (start[0] + 40, start[1] + 30),
                         arrived=lambda: self.form()["rect"] == expected)
        self.assertEqual(self.form()["rect"], expected)

    def test_maximizing_the_taskbar_window_gives_the_client_back(self):
        before = self.form()
        app = before["owner"]
        radio.probe("syscommand", self.hwnd, "minimize")
        radio.poll(lambda: self.program.window(app)["iconic"], 10, what="the client minimized")
        radio.probe("syscommand", app, "maximize")
        radio.poll(lambda: self.form()["visible"], 10, what="the client to come back")
        self.assertFalse(self.program.window(app)["iconic"])
        self.assertUnchanged(before)

    def double_click_caption(self):
        layout = radio.FormLayout(self.form())
        radio.rest(*layout.title_point(280, 12))
        radio.xdotool("click", "--repeat", 2, "--delay", 80, 1)


def minimized(form, app):
    """Down on the taskbar: the form iconic itself, or hidden with its
    application window iconic."""
    return form["iconic"] or (app["iconic"] and not form["visible"])


def described(form, app):
    return (f"form visible {form['visible']}, iconic {form['iconic']}, rect {form['rect']}, "
            f"maximized {bool(form['style'] & WS_MAXIMIZE)}; application iconic {app['iconic']}")


class MinimizedThenMaximizedTest(radio.ProgramTest):
    def test_another_programs_minimize_then_maximize_loses_nothing(self):
        before = self.form
        radio.probe("show", self.form["hwnd"], "minimize")
        self.wait_for_state(minimized, "the form to be minimized")
        radio.probe("show", self.form["hwnd"], "maximize")

        def kept(form, app):
            """Back where it was (and not maximized), or still minimized."""
            back = (form["visible"] and not form["iconic"] and form["rect"] == before["rect"]
                    and not form["style"] & WS_MAXIMIZE)
            return back or minimized(form, app)

        def still_kept():
            form, app = self.state()
            if not kept(form, app):
                self.fail(f"the form is lost: {described(form, app)}")
            return True
        # Once the program has had its say (10 s at most), the form is back
        # in place or minimized, and stays so.
        radio.within(lambda: kept(*self.state()), 10)
        radio.stays(still_kept, 2, "the form back in place or minimized")


if __name__ == "__main__":
    unittest.main()
