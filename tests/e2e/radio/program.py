"""The program under test: its runs under Wine, its names and classes, its
form as the probe sees it, and the main form's designed numbers."""

import os
import signal
import subprocess
import unittest

from .common import BUILD_DIR, poll
from .proxy import RecordingProxy
from .screen import Screenshot, drag, park_pointer, size
from .wine import (STATE_SYSTEM_HOTTRACKED, WINE_STATE, accessible, gui_thread, probe,
                   wine_command, wine_environment)

__all__ = ["EXE", "SAMPLE", "TITLE", "SHORTCUT_NAME", "FORM_CLASS", "APP_CLASS", "HINTS",
           "WS_CAPTION", "WS_THICKFRAME", "START_TIMEOUT", "EXIT_TIMEOUT", "is_form", "Program",
           "start_shown", "ProgramTest", "FormLayout", "title_bar_picture", "FONT_HEIGHT",
           "CLIENT_WIDTH", "CLIENT_HEIGHT", "TITLE_HEIGHT", "BROWSER", "BUTTON_WIDTH",
           "BUTTON_HEIGHT", "BUTTON_TOP", "RIGHT_MARGIN", "scaled", "scaled_span", "BORDER_GREY",
           "TOOLTIP_CLASS", "SERVICE_HOST", "START_PAGE_PATH", "start_page_requests", "drag_title"]

EXE = os.environ["RADIO_EXE"]
SAMPLE = os.environ.get("RADIO_SAMPLE",
                        os.path.join(BUILD_DIR, "tests", "sample", "sample_window.exe"))

TITLE = "MURAVA电台"
SHORTCUT_NAME = TITLE + ".lnk"
FORM_CLASS = "RadioWinControl"
APP_CLASS = "RadioApplication"
# The title buttons' hints, which also name them for a screen reader.
HINTS = (("min_button", "最小化"), ("close_button", "关闭"))
# The class of the common controls' tooltips, which show the hints.
TOOLTIP_CLASS = "tooltips_class32"
# Where the client's start page is: it asks for it through the proxy.
SERVICE_HOST = "murava.example"
START_PAGE_PATH = "/client.aspx"

# Window styles the tests look at.
WS_CAPTION = 0x00C00000
WS_THICKFRAME = 0x00040000

# A Wine start in a warm prefix takes a few seconds; a close takes a few more,
# since with no window manager every hidden managed window waits out Wine's
# withdrawn-state timeout.
START_TIMEOUT = 30
EXIT_TIMEOUT = 15


def is_form(window):
    return window["class"] == FORM_CLASS and window["visible"]


class Program:
    """One run of a Windows program under Wine. Use as a context manager or
    call stop(): whatever happens, the process is gone afterwards.

    Its start page answers at once, through a proxy of the run's own, unless
    `env` names a proxy (RADIO_HTTP_PROXY): the client's usual state, with
    the page's area the control's own and nothing asked twice."""

    def __init__(self, exe=EXE, state=WINE_STATE, env=None, wrapper=()):
        self.exe = exe
        self.name = os.path.basename(exe)
        self.state = state
        self.env = env or {}
        self.wrapper = wrapper
        self.process = None
        self.page = None
        self.log_path = os.path.join(BUILD_DIR, "e2e-logs", self.name + ".log")

    def start(self, alone=True):
        """Starts the program; `alone`: once no window of an earlier run of
        it is left."""
        if alone:
            poll(lambda: not self.windows(), 20, what=f"earlier {self.name} windows to go")
        os.makedirs(os.path.dirname(self.log_path), exist_ok=True)
        env = dict(self.env)
        if "RADIO_HTTP_PROXY" not in env:
            self.page = RecordingProxy().__enter__()
            env["RADIO_HTTP_PROXY"] = self.page.url
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                wine_command([self.exe], self.state, self.wrapper),
                env=wine_environment(env), stdout=log, stderr=subprocess.STDOUT,
                stdin=subprocess.DEVNULL, cwd=os.path.dirname(self.exe))
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def running(self):
        return self.process is not None and self.process.poll() is None

    def windows(self):
        """The program's top-level windows (all of them, hidden ones too)."""
        return probe("windows", self.name, state=self.state)

    def window(self, hwnd):
        return next((w for w in self.windows() if w["hwnd"] == hwnd), None)

    def shown_hints(self):
        """The program's tooltips that are on the screen now."""
        return [w for w in self.windows() if w["class"] == TOOLTIP_CLASS and w["visible"]]

    def offline_screen(self, hwnd):
        """The client's offline screen over the body of its form `hwnd`,
        shown or not; None where there is none (or no form)."""
        form = self.window(hwnd)
        return FormLayout(form).offline if form else None

    def wait_for(self, match, timeout=START_TIMEOUT, what="a window"):
        """The first window `match` takes, once there is one."""
        return self._wait(lambda windows: next((w for w in windows if match(w)), None),
                          timeout, what)

    def wait_for_form(self, timeout=START_TIMEOUT):
        """The main form once the screen shows it. The application shows the
        window that carries its taskbar button right after the form's first
        paint has gone to the screen: with both shown, the form is there to
        be seen, pointed at and pictured."""
        def on_screen(windows):
            shown = {w["hwnd"] for w in windows if w["visible"]}
            return next((w for w in windows if is_form(w) and w["owner"] in shown), None)
        return self._wait(on_screen, timeout, f"the form of {self.name} on the screen")

    def _wait(self, find, timeout, what):
        """What `find` makes of the program's windows once it is true."""
        def look():
            if self.process is not None and self.process.poll() is not None:
                raise AssertionError(f"{self.name} ended ({self.process.returncode}) "
                                     f"while waiting for {what}; log: {self.log_path}")
            return find(self.windows())
        return poll(look, timeout, interval=0.3, what=what)

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        return self.process.wait(timeout)

    def stop(self):
        if self.process is not None:
            if self.process.poll() is None:
                os.kill(self.process.pid, signal.SIGKILL)
            self.process.wait(30)
            # The killed program's windows go with it; the next start checks.
        if self.page is not None:
            self.page.__exit__(None, None, None)
            self.page = None


def start_shown(cleanup, exe=EXE, state=WINE_STATE, env=None):
    """A run of the program, to be stopped by `cleanup` (a test's or a test
    class's), and its form once shown, with the pointer kept out of its way:
    (program, form)."""
    program = Program(exe, state=state, env=env).start()
    cleanup(program.stop)
    park_pointer()
    return program, program.wait_for_form()


class ProgramTest(unittest.TestCase):
    """A test case with a run of the program of its own: `program`, its shown
    `form` (the pointer kept out of its way) and the form's `layout`."""

    def setUp(self):
        self.program, self.form = start_shown(self.addCleanup)
        self.layout = FormLayout(self.form)

    def state(self):
        """The form and the application window, as the probe sees them now."""
        windows = {w["hwnd"]: w for w in self.program.windows()}
        return windows.get(self.form["hwnd"]), windows.get(self.form["owner"])

    def wait_for_state(self, ready, what):
        """The state once `ready(form, app)` holds (10 s at most)."""
        def read():
            form, app = self.state()
            return (form, app) if ready(form, app) else None
        return poll(read, 10, what=what)


class FormLayout:
    """The caption-less form as the probe sees it: the title panel (the child
    at the top holding the two picture buttons) and the body below it."""

    def __init__(self, form):
        self.form = form
        children = form["children"]
        self.title = next(c for c in children if len(c["children"]) == 2
                          and all(b["class"] == FORM_CLASS for b in c["children"]))
        # The client's offline screen, when there is one, holds just its
        # button; the body is the other child under the title.
        self.offline = next((c for c in children if c is not self.title
                             and [g["class"] for g in c["children"]] == [FORM_CLASS]), None)
        self.body = next(c for c in children if c is not self.title and c is not self.offline)
        buttons = sorted(self.title["children"], key=lambda b: b["rect"][0])
        self.min_button, self.close_button = buttons

    @property
    def origin(self):
        """The screen position of the form's client area."""
        return self.form["client"][0], self.form["client"][1]

    def title_point(self, x, y):
        """A point given in the title panel's coordinates, on the screen."""
        left, top = self.origin
        return left + self.title["rect"][0] + x, top + self.title["rect"][1] + y

    def centre(self, button):
        l, t, r, b = button["rect"]
        return self.title_point((l + r) // 2, (t + b) // 2)


def title_bar_picture(program):
    """The title bar of the program's form as RGB rows, taken with the
    pointer out of the way; with the screenshot and the bar's rectangle on
    the screen: (rows, screenshot, rect)."""
    park_pointer()
    layout = FormLayout(program.wait_for_form())
    # A button learns the pointer has gone at Wine's next look (every hover
    # time, 400 ms by default), and draws itself idle then.
    poll(lambda: not any(accessible(getattr(layout, name), program.state)["state"]
                         & STATE_SYSTEM_HOTTRACKED for name, _ in HINTS),
         5, what="the title buttons to show no pointer over them")
    left, top = layout.title_point(0, 0)
    width, height = size(layout.title["rect"])
    shot = Screenshot()
    rows = [bytes(b for x in range(left, left + width) for b in shot.pixel(x, y))
            for y in range(top, top + height)]
    return rows, shot, (left, top, left + width, top + height)


def drag_title(hwnd, start, end, arrived):
    """Drags form `hwnd` by its title bar from `start` to `end` (points on
    the screen): the press is taken once the form's thread runs the system's
    move loop, the release once that loop has ended; `arrived` is polled
    before the release."""
    def moving():
        return gui_thread(hwnd)["in_move_size"]
    drag(start, end, pressed=moving, arrived=arrived, released=lambda: not moving())


# The main form's designed numbers (app/UnitMain.form, for 96 pixels per inch
# and a text height of 12): the client area, the title bar, the browser's
# bounds, the picture buttons (their pictures' size) and their places.
FONT_HEIGHT = -12
CLIENT_WIDTH, CLIENT_HEIGHT = 454, 268
TITLE_HEIGHT = 25
BROWSER = (0, 25, 457, 245)
BUTTON_WIDTH, BUTTON_HEIGHT = 33, 17
BUTTON_TOP = 1
RIGHT_MARGIN = 10
# The form's colour, which its one-pixel border shows.
BORDER_GREY = (125, 125, 125)


def scaled(value, m):
    """A designed position or size, scaled as the form reader does (MulDiv)."""
    return (value * m + 6) // 12 if value >= 0 else -scaled(-value, m)


def scaled_span(start, length, m):
    """A designed (start, length), scaled at both ends as the reader does."""
    first = scaled(start, m)
    return first, scaled(start + length, m) - first


def start_page_requests(proxy):
    """The requests for the start page among those a RecordingProxy has had
    (Wine's own do not count): (request line, the moment it arrived) each."""
    return [(line, at) for (line, _), at in zip(proxy.recorded(), proxy.arrived())
            if START_PAGE_PATH in line]
