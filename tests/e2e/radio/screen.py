"""X: the pointer and the keyboard (xdotool), the screen's pixels and the X
windows' names."""

import os
import re
import subprocess
import time

from .common import BUILD_DIR, poll, within

__all__ = ["xdotool", "move", "rest", "click", "drag", "park_pointer", "key", "screen_size",
           "Screenshot", "x_window_name", "size"]

SCREENSHOT_DIR = os.path.join(BUILD_DIR, "screenshots")


def size(rect):
    return rect[2] - rect[0], rect[3] - rect[1]


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=30)


def move(x, y):
    xdotool("mousemove", x, y)


def rest(x, y):
    """Moves onto the point in small steps, as a hand would, and stays."""
    move(x - 3, y - 2)
    for step in ((x - 1, y), (x, y)):
        # Wine merges pointer motions that reach it together into the last
        # one: a moment apart, each step reaches the program as a move.
        time.sleep(0.1)
        move(*step)


def click(x, y):
    rest(x, y)
    xdotool("click", 1)


def drag(start, end, pressed, arrived, released, attempts=3):
    """Presses the left button at `start`, moves to `end`, releases. Each
    step waits for the program to show it has taken the one before, as told
    by three checks polled until true: `pressed` after the press (a fresh
    Wine window now and then lets a first press pass; the button is then
    released and pressed again, up to `attempts` times), `arrived` after the
    move (the caller checks again), `released` after the release.

    The pointer goes to `end` in one motion. Wine (without a window manager)
    gets pointer events in the moving window's coordinates and maps them with
    its own idea of where the window is, which runs ahead of or behind the X
    server's while it moves the window: a drag made of many small motions
    then loses or gains a step now and then, mostly in a fresh window's first
    drag. One motion per drag leaves nothing to race."""
    (x1, y1), (x2, y2) = start, end
    for _ in range(attempts):
        rest(x1, y1)
        xdotool("mousedown", 1)
        try:
            taken = within(pressed, 3)
            if taken:
                xdotool("mousemove", x2, y2)
                within(arrived, 3)
        finally:
            xdotool("mouseup", 1)
        if taken:
            poll(released, 5, interval=0.1, what=f"the program to take the release at {end}")
            return
    raise AssertionError(f"the program did not take a press at {start}")


def park_pointer():
    """Out of every window's way."""
    move(1, 1)


def key(name):
    xdotool("key", name)


def screen_size():
    out = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, check=True).stdout
    width = int(re.search(r"Width:\s+(\d+)", out).group(1))
    height = int(re.search(r"Height:\s+(\d+)", out).group(1))
    return width, height


class Screenshot:
    """The whole X screen, as RGB bytes."""

    def __init__(self):
        self.width, self.height = screen_size()
        self.rgb = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                                  capture_output=True, check=True, timeout=60).stdout
        if len(self.rgb) != self.width * self.height * 3:
            raise AssertionError("the screenshot has an unexpected size")

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def save(self, name, rect=None):
        """Writes the screen, or the part `rect` (left, top, right, bottom),
        to screenshots/name in the build directory; returns the path."""
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        path = os.path.join(SCREENSHOT_DIR, name)
        command = ["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-"]
        if rect:
            l, t, r, b = rect
            command += ["-crop", f"{r - l}x{b - t}+{l}+{t}", "+repage"]
        subprocess.run(command + [path], input=self.rgb, check=True, timeout=60)
        return path


def x_window_name(rect):
    """The _NET_WM_NAME of the X window that has the geometry of `rect`."""
    utf8 = dict(os.environ, LC_ALL="zh_CN.UTF-8")
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, check=True,
                          env=utf8).stdout.decode("utf-8", errors="replace")
    width, height = size(rect)
    geometry = f"{width}x{height}+{rect[0]}+{rect[1]}"
    for line in tree.splitlines():
        fields = line.split()
        if fields and fields[0].startswith("0x") and geometry in fields:
            out = subprocess.run(["xprop", "-id", fields[0], "_NET_WM_NAME"],
                                 capture_output=True, check=True, env=utf8).stdout.decode("utf-8")
            match = re.search(r'= "(.*)"$', out.strip())
            return match.group(1) if match else None
    raise AssertionError(f"no X window at {geometry}")
