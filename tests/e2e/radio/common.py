"""What every part of the tests' support shares: the build as ctest names it
(RADIO_*, see CMakeLists.txt), and waiting on conditions: until one holds,
or while one must keep holding."""

import os
import time

__all__ = ["SOURCE_DIR", "BUILD_DIR", "poll", "within", "stays"]

SOURCE_DIR = os.environ["RADIO_SOURCE_DIR"]
BUILD_DIR = os.environ["RADIO_BUILD_DIR"]


def _first(read, timeout, interval):
    """What `read` returns once it returns something true, calling it for
    `timeout` seconds at most; its last (false) answer otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def poll(read, timeout, interval=0.2, what="condition"):
    """Calls `read` until it returns something true; returns that, or raises
    AssertionError naming `what` after `timeout` seconds."""
    value = _first(read, timeout, interval)
    if not value:
        raise AssertionError(f"timed out after {timeout} s waiting for {what}")
    return value


def within(check, timeout, interval=0.1):
    """Whether `check` comes true within `timeout` seconds."""
    return bool(_first(check, timeout, interval))


def stays(check, seconds, what, interval=0.2):
    """Checks that `check` keeps holding for `seconds`: for what must not
    happen for a while (a second request, a hint, a move). Raises
    AssertionError naming `what` as soon as it does not hold; `check` may
    also raise one of its own, which says more."""
    start = time.monotonic()
    while True:
        over = time.monotonic() - start >= seconds
        if not check():
            raise AssertionError(f"{what}: no longer so after "
                                 f"{time.monotonic() - start:.1f} of {seconds} s")
        if over:
            return
        time.sleep(interval)
