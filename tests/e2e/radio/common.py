"""What every part of the tests' support shares: the build as ctest names it
(RADIO_*, see CMakeLists.txt), and waiting for a condition."""

import os
import time

__all__ = ["SOURCE_DIR", "BUILD_DIR", "poll"]

SOURCE_DIR = os.environ["RADIO_SOURCE_DIR"]
BUILD_DIR = os.environ["RADIO_BUILD_DIR"]


def poll(read, timeout, interval=0.2, what="condition"):
    """Calls `read` until it returns something true; returns that, or raises
    AssertionError naming `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)
