"""The windows the service's page opens, played by the stand-in for the
browser control: window.open gets a window of the client's own, owned by
the main window, titled by its page, placed where the page asks and sized
so that the page gets the area it asked for; the page opens in the control
that sits in that window (so window.opener is the page that opened it);
the page's window.close() closes it without asking the user, and the
control is freed only once no call of its own runs."""

import unittest

import radio

# Where the page asks its window to be (window.open's features).
LEFT, TOP, WIDTH, HEIGHT = 120, 90, 420, 260
START_URL = f"http://{radio.SERVICE_HOST}{radio.START_PAGE_PATH}"
PAY_URL = f"http://{radio.SERVICE_HOST}/pay.aspx"
TITLE = "支付"


def setUpModule():
    global STATE
    STATE = radio.engine_session()


def new_window(program, form):
    """The program's other visible captioned window, once there is one."""
    def find():
        return next((w for w in program.windows() if w["visible"] and w["hwnd"] != form["hwnd"]
                     and w["class"] == radio.FORM_CLASS and w["style"] & radio.WS_CAPTION), None)
    return radio.poll(find, 10, what="the page's new window")


def page_windows(window):
    """The stand-in's windows (the page's area) inside a window, as the probe
    sees them: (child, its parent) pairs."""
    found = []
    for child in window["children"]:
        found += [(grandchild, child) for grandchild in child["children"]
                  if grandchild["class"] == "RadioEnginePage"]
    return found


class NewWindowTest(unittest.TestCase):
    """The page opens a window with features, titles it, and closes it: one
    run, looked at after each step."""

    @classmethod
    def setUpClass(cls):
        cls.engine = radio.Engine(state=STATE)
        cls.program, cls.form = cls.engine.start(cls.addClassCleanup)
        cls.engine.send("open", 1, PAY_URL, f"left={LEFT}", f"top={TOP}", f"width={WIDTH}",
                        f"height={HEIGHT}")
        cls.opened = cls.engine.wait(kind="event", i=1, name="NewWindow3")
        cls.new = cls.opened["ppdisp"]
        if isinstance(cls.new, int) and cls.new:
            cls.engine.wait(kind="event", i=cls.new, name="DocumentComplete",
                            what="the new window's page to complete")
            cls.engine.send("title", cls.new, TITLE)
            cls.engine.wait(kind="event", i=cls.new, name="TitleChange")
        hwnd = new_window(cls.program, cls.form)["hwnd"]
        radio.within(lambda: cls.program.window(hwnd)["title_w"] == TITLE, 5)
        cls.popup = cls.program.window(hwnd)
        # Then the page closes it.
        cls.close_from = cls.engine.last_seq()
        if isinstance(cls.new, int) and cls.new:
            cls.engine.send("close", cls.new)
            cls.engine.wait(kind="event", i=cls.new, name="WindowClosing")
            cls.gone = radio.within(lambda: cls.program.window(cls.popup["hwnd"]) is None, 10)
            cls.freed = radio.within(
                lambda: cls.engine.records(kind="instance", i=cls.new, state="freed"), 10)

    def test_the_page_opens_in_the_control_handed_back_as_its_window(self):
        # The control handed back is one of the stand-in's, not the engine's
        # own window or another object; the page's navigation goes to it.
        self.assertEqual(self.opened["cancel"], False)
        self.assertIsInstance(self.new, int)
        self.assertGreater(self.new, 1)
        self.assertEqual(self.opened["context"], START_URL)
        navigated = self.engine.events(self.new, "BeforeNavigate2")
        self.assertEqual([e["url"] for e in navigated], [PAY_URL])
        self.assertNotIn("opened a browser window of its own", self.engine.actions())
        # That control is the one in the new window: window.opener holds.
        placed = self.engine.records(kind="window", i=self.new)
        self.assertTrue(placed)
        self.assertEqual({r["top"] for r in placed}, {self.popup["hwnd"]})

    def test_owned_by_the_main_window_and_titled_by_its_page(self):
        self.assertEqual(self.popup["owner"], self.form["hwnd"])
        self.assertEqual(self.popup["title_w"], TITLE)
        self.assertTrue(self.popup["style"] & radio.WS_THICKFRAME, "sizeable")

    def test_placed_where_the_page_asked(self):
        self.assertEqual(tuple(self.popup["rect"][:2]), (LEFT, TOP))

    # The program takes WindowSetWidth and WindowSetHeight for its window's
    # outer size, so that the frame takes its share of what the page asked
    # for. They are the control's size (WindowSetWidth's documentation: "the
    # width of the WebBrowser control"); the fix is being made in the
    # browser host. Flip this when it lands.
    @unittest.expectedFailure
    def test_the_page_gets_the_area_it_asked_for(self):
        pages = page_windows(self.popup)
        self.assertEqual(len(pages), 1, self.popup)
        page, _ = pages[0]
        self.assertEqual(tuple(page["client_size"]), (WIDTH, HEIGHT))

    def test_closed_by_its_page_without_asking_the_user(self):
        closing = self.engine.events(self.new, "WindowClosing", after=self.close_from)
        self.assertEqual(len(closing), 1)
        self.assertEqual(closing[0]["child"], True)
        # The host takes the close over: the engine neither closes the page
        # by itself nor asks the user.
        self.assertEqual(closing[0]["cancel"], True)
        self.assertEqual(self.engine.actions(self.new, after=self.close_from), [])
        self.assertTrue(self.gone, "the new window is gone")
        self.assertTrue(self.freed, "its control is freed")
        self.assertEqual(self.engine.faults(), [])
        self.assertTrue(self.program.running())
        self.assertIsNotNone(self.program.window(self.form["hwnd"]))


class OtherAddressTest(unittest.TestCase):
    # The program leaves a new window of an address that is not a page's
    # (mailto: and the like) to the engine: it neither cancels NewWindow3
    # nor hands a control back, and the engine then opens a browser window
    # of its own for it. docs/page.md has such an address go to the system,
    # and no window open. Flip this when the program hands it over itself.
    @unittest.expectedFailure
    def test_a_mail_address_opens_no_window(self):
        engine = radio.Engine(state=STATE)
        program, form = engine.start(self.addCleanup)
        engine.send("open", 1, "mailto:radio@example.com")
        opened = engine.wait(kind="event", i=1, name="NewWindow3")
        self.assertEqual(opened["ppdisp"], 0)
        radio.poll(lambda: engine.actions(1, after=opened["seq"]), 10,
                   what="the engine's answer to the new window")
        self.assertNotIn("opened a browser window of its own", engine.actions(1))
        self.assertFalse([w for w in program.windows() if w["visible"]
                          and w["hwnd"] != form["hwnd"] and w["class"] == radio.FORM_CLASS])


class ClosedDuringItsAlertTest(unittest.TestCase):
    """A new window whose page shows an alert, closed meanwhile by its
    opener's script (which runs inside the alert's modal loop): the control
    must stay until the alert has returned into it."""

    # The program frees the new window from whatever message loop runs:
    # its close and release messages are dispatched inside the alert's modal
    # loop, and the control is closed and released while the alert is still
    # on its stack (the real control then crashes). Flip this once the
    # program frees a window's control only from its outermost loop.
    @unittest.expectedFailure
    def test_the_control_outlives_its_alert(self):
        engine = radio.Engine(state=STATE)
        program, form = engine.start(self.addCleanup)
        engine.send("open", 1, PAY_URL)
        new = engine.wait(kind="event", i=1, name="NewWindow3")["ppdisp"]
        engine.wait(kind="event", i=new, name="DocumentComplete")
        engine.send("alert", new, "paid?")
        engine.wait(kind="engine", i=new, action="shows an alert")
        engine.send("close", new)
        engine.wait(kind="event", i=new, name="WindowClosing")
        radio.stays(lambda: not engine.faults(), 5, "no fault while the alert is open")
        engine.send("dismiss")
        engine.wait(kind="engine", i=new, action="the alert ended")
        radio.poll(lambda: engine.records(kind="instance", i=new, state="freed"), 10,
                   what="the new window's control to be freed")
        self.assertEqual(engine.faults(), [])
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
