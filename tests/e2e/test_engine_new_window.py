"""The windows the service's page opens, played by the stand-in for the
browser control: window.open gets a window of the client's own, owned by
the main window, titled by its page, placed where the page asks and sized
so that the page gets the area it asked for; the page opens in the control
that sits in that window (so window.opener is the page that opened it);
the page's window.close() closes it without asking the user, and the
control is freed only once no call of its own runs; a mail address goes to
the system's mail program and no other address opens anything."""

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

    # WindowSetWidth and WindowSetHeight are the control's size ("the width
    # of the WebBrowser control"): the frame comes around it.
    def test_the_page_gets_the_area_it_asked_for(self):
        pages = page_windows(self.popup)
        self.assertEqual(len(pages), 1, self.popup)
        page, _ = pages[0]
        self.assertEqual(tuple(page["client_size"]), (WIDTH, HEIGHT))

    def test_it_appears_only_once_placed_where_and_as_large_as_asked(self):
        # What the listener could see after each event of the opening: the
        # window stays hidden until the engine shows it, and is by then
        # where and as large as the page asked.
        sights = self.engine.records(kind="sight", i=self.new)
        shown_at = next((n for n, s in enumerate(sights) if s["shown"]), None)
        self.assertIsNotNone(shown_at, sights)
        self.assertEqual(sights[shown_at]["after"], "OnVisible", sights)
        self.assertEqual(tuple(sights[shown_at]["client"]), (WIDTH, HEIGHT))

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
    """Addresses other than web pages, as a new window or as a link: a mail
    address goes to the system's mail program (the probe standing in for
    one in the engine's prefix), every other opens nothing; none reaches
    the engine, which would open a browser window of its own."""

    @classmethod
    def setUpClass(cls):
        cls.engine = radio.Engine(state=STATE)
        cls.program, cls.form = cls.engine.start(cls.addClassCleanup)

    def mail_sent(self):
        try:
            with open(radio.mail_log(STATE), encoding="utf-8") as file:
                return file.read().splitlines()
        except FileNotFoundError:
            return []

    def no_new_window(self):
        return not [w for w in self.program.windows() if w["visible"]
                    and w["hwnd"] != self.form["hwnd"] and w["class"] == radio.FORM_CLASS]

    def ask(self, how, address):
        """The page asks for `address` as a new window ("open") or as a link
        ("navigate"): the event the engine fired for it, which the client
        must have cancelled, and the record it came after."""
        after = self.engine.last_seq()
        self.engine.send(how, 1, address)
        name = "NewWindow3" if how == "open" else "BeforeNavigate2"
        event = self.engine.wait(kind="event", i=1, name=name, after=after)
        self.assertEqual(event["cancel"], True)
        return event, after

    def test_a_mail_address_goes_to_the_mail_program(self):
        for how in ("open", "navigate"):
            with self.subTest(how=how):
                address = f"mailto:radio-{how}@murava.example"
                before = len(self.mail_sent())
                _, after = self.ask(how, address)
                radio.poll(lambda: len(self.mail_sent()) > before, 10,
                           what="the mail program to get the address")
                self.assertEqual(self.mail_sent()[-1], address)
                self.assertNotIn("opened a browser window of its own",
                                 self.engine.actions(1, after=after))
                self.assertTrue(self.no_new_window())

    def test_other_addresses_open_nothing(self):
        cases = (("open", "file:///C:/windows/win.ini"), ("navigate", "file:///C:/windows/"),
                 ("open", "ms-settings:privacy"), ("navigate", "search-ms:query=radio"),
                 ("open", "javascript:alert(1)"), ("navigate", "unknown-scheme:x"))
        for how, address in cases:
            with self.subTest(how=how, address=address):
                before = len(self.mail_sent())
                event, after = self.ask(how, address)
                self.assertEqual(event.get("ppdisp", 0), 0)
                radio.stays(lambda: len(self.mail_sent()) == before and self.no_new_window(), 1,
                            "nothing opened")
                # Nothing but the page's own asking, and the engine opening
                # nothing.
                self.assertLessEqual(set(self.engine.actions(1, after=after)),
                                     {"the page opens a window", "the page navigates",
                                      "opened no window"})
        self.assertEqual(self.engine.faults(), [])
        self.assertTrue(self.program.running())


class ClosedDuringItsAlertTest(unittest.TestCase):
    """A new window whose page shows an alert, closed meanwhile by its
    opener's script (which runs inside the alert's modal loop): the control
    must stay until the alert has returned into it. And the client's own
    close while such an alert shows."""

    def alerting(self):
        """A run whose page has opened a new window showing an alert:
        (engine, program, form, the new window's instance)."""
        engine = radio.Engine(state=STATE)
        program, form = engine.start(self.addCleanup)
        engine.send("open", 1, PAY_URL)
        new = engine.wait(kind="event", i=1, name="NewWindow3")["ppdisp"]
        engine.wait(kind="event", i=new, name="DocumentComplete")
        engine.send("alert", new, "paid?")
        engine.wait(kind="engine", i=new, action="shows an alert")
        return engine, program, form, new

    def test_the_control_outlives_its_alert(self):
        engine, program, form, new = self.alerting()
        hwnd = new_window(program, form)["hwnd"]
        engine.send("close", new)
        engine.wait(kind="event", i=new, name="WindowClosing")
        # Off the screen at once, freed only later.
        radio.poll(lambda: not program.window(hwnd)["visible"], 5,
                   what="the new window to leave the screen")
        radio.stays(lambda: not engine.faults(), 5, "no fault while the alert is open")
        engine.send("dismiss")
        engine.wait(kind="engine", i=new, action="the alert ended")
        radio.poll(lambda: engine.records(kind="instance", i=new, state="freed"), 10,
                   what="the new window's control to be freed")
        self.assertEqual(engine.faults(), [])
        self.assertTrue(program.running())

    def test_the_main_windows_close_ends_the_client_while_an_alert_shows(self):
        engine, program, form, _ = self.alerting()
        radio.probe("syscommand", form["hwnd"], "close", state=STATE)
        self.assertEqual(program.wait_exit(radio.EXIT_TIMEOUT), 0)
        self.assertEqual(engine.faults(), [])


if __name__ == "__main__":
    unittest.main()
