"""The Wine session the tests run in: the prefixes (the build's own, one per
locale, one whose form font measures 12), Windows programs run to their end,
a session kept up while tests start and stop programs, and the probe that
looks at the windows from inside."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

from .common import BUILD_DIR, SOURCE_DIR

__all__ = ["WINE_STATE", "PROBE", "ROLE_SYSTEM_PUSHBUTTON", "wine_command", "wine_environment",
           "run_wine", "probe", "wineserver_wait", "Session", "hold_session", "accessible",
           "gui_thread", "desktop_folder", "text_height", "windows_path", "locale_state",
           "FONT12_STATE", "font12_state", "STATE_SYSTEM_UNAVAILABLE", "STATE_SYSTEM_INVISIBLE",
           "STATE_SYSTEM_FOCUSABLE", "STATE_SYSTEM_PRESSED", "STATE_SYSTEM_HOTTRACKED"]

WINE_STATE = os.environ["RADIO_WINE_STATE"]
PROBE = os.environ["RADIO_PROBE"]
WINE_ENV_SCRIPT = os.path.join(SOURCE_DIR, "scripts", "wine-env.sh")

# What a screen reader reads (probe accessible): a role, and state flags.
ROLE_SYSTEM_PUSHBUTTON = 0x2B
STATE_SYSTEM_UNAVAILABLE = 0x1
STATE_SYSTEM_PRESSED = 0x8
STATE_SYSTEM_HOTTRACKED = 0x80  # the pointer is over it
STATE_SYSTEM_INVISIBLE = 0x8000
STATE_SYSTEM_FOCUSABLE = 0x100000


def wine_command(args, state=WINE_STATE, wrapper=()):
    """The command that runs `wine args...` with the build's Wine environment
    for the state folder `state` (its prefix and HOME)."""
    script = 'source "$1" "$2"; shift 2; exec wine "$@"'
    return [*wrapper, "bash", "-c", script, "radio-wine", WINE_ENV_SCRIPT, state, *args]


def wine_environment(extra=None):
    env = dict(os.environ)
    env.update(extra or {})
    return env


def run_wine(args, state=WINE_STATE, env=None, timeout=60, check=True):
    """Runs a Windows program to its end; returns (exit code, stdout, stderr).

    The output goes through files, not pipes: a Wine process may start the
    prefix's wineserver or desktop, which inherit its output and outlive it,
    so that a pipe would not see its end while the session lasts."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(wine_command(args, state), env=wine_environment(env),
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        try:
            code = process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise AssertionError(f"wine {args} did not end within {timeout} s")
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
    if check and code != 0:
        raise AssertionError(f"wine {args} failed ({code}): {stderr.decode(errors='replace')}")
    return code, stdout, stderr


def probe(*args, state=WINE_STATE):
    """Runs the probe inside the prefix of `state` and returns its JSON."""
    _, stdout, _ = run_wine([PROBE, *map(str, args)], state=state)
    return json.loads(stdout.decode("utf-8"))


def wineserver_wait(state=WINE_STATE, timeout=20):
    """Waits until the prefix's wineserver has gone (it lingers a few seconds
    after its last program); True if it has. Something else that keeps it
    up (a test elsewhere holding a program open) is waited for `timeout`
    seconds at most."""
    script = 'source "$1" "$2"; exec wineserver -w'
    try:
        subprocess.run(["bash", "-c", script, "radio-wine", WINE_ENV_SCRIPT, state],
                       env=wine_environment(), timeout=timeout, check=True)
        return True
    except subprocess.TimeoutExpired:
        return False


class Session:
    """Keeps a prefix's Wine session (wineserver, desktop, services) up while
    the tests start and stop their programs, so that each start and each probe
    does not pay for Wine's services starting again, and no program starts
    while a session winds down. On entry it waits out a session that is
    winding down; on exit it lets its own wind down completely. A `wrapper`
    command runs the whole session (its wineserver included) under it."""

    def __init__(self, state=WINE_STATE, wrapper=()):
        self.state = state
        self.wrapper = wrapper
        self.process = None

    def __enter__(self):
        wineserver_wait(self.state)
        self.process = subprocess.Popen(
            wine_command([PROBE, "hold"], self.state, self.wrapper), env=wine_environment(),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready = self.process.stdout.readline()
        if ready.strip() != b"ready":
            self.process.kill()
            raise AssertionError(f"the Wine session of {self.state} did not start")
        return self

    def __exit__(self, *exc):
        self.process.stdin.close()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(30)
        self.process.stdout.close()
        wineserver_wait(self.state)


def hold_session(state=WINE_STATE, cleanup=unittest.addModuleCleanup):
    """Enters a Session for the module (or, with the class's
    addClassCleanup, for the class); it ends with it."""
    session = Session(state).__enter__()
    cleanup(session.__exit__, None, None, None)
    return session


def accessible(window, state=WINE_STATE):
    """The window's client area as a screen reader gets it (probe
    accessible)."""
    answer = probe("accessible", window["hwnd"], state=state)
    if not answer["found"]:
        raise AssertionError(f"no accessible object for {window['hwnd']}: {answer}")
    return answer


def gui_thread(hwnd, state=WINE_STATE):
    """The input state of the thread of window `hwnd`: in_move_size, capture."""
    return probe("gui", hwnd, state=state)


def desktop_folder(state=WINE_STATE):
    """The Linux folder that the prefix's desktop is."""
    return os.path.realpath(probe("desktop", state=state)["unix"])


def text_height(state=WINE_STATE):
    """What the main form's font (-12, "宋体", ANSI_CHARSET) measures in the
    prefix: the form scales every position and size by this over 12."""
    return probe("textheight", state=state)["height"]


def windows_path(unix_path, state=WINE_STATE):
    _, stdout, _ = run_wine(["winepath", "-w", unix_path], state=state)
    return stdout.decode("utf-8").strip()


def locale_state(locale):
    """The state folder of a prefix whose Windows runs under the Linux
    locale `locale`, which sets its code page (en_US.UTF-8: 1252, ja_JP.UTF-8:
    932); ctest's unit tests under en_US share it. Kept next to the build's
    own (zh_CN.UTF-8, code page 936)."""
    state = f"{WINE_STATE}-{locale.split('.')[0]}"
    os.makedirs(state, exist_ok=True)
    marker = os.path.join(state, "locale")  # read by scripts/wine-env.sh
    if not os.path.exists(marker):
        with open(marker, "w") as file:
            file.write(locale + "\n")
    return state


FONT12_STATE = os.path.join(BUILD_DIR, "wine-font12")


def font12_state():
    """A second prefix in which the main form's font measures 12, so that the
    form keeps its designed numbers. Debian's Wine finds none of its own
    fonts; of those it ships, Marlett (symbol charset) is the one whose cell
    is exactly its character height. Made once per build directory."""
    ready = os.path.join(FONT12_STATE, ".font12-ready")
    if os.path.exists(ready):
        return FONT12_STATE
    os.makedirs(FONT12_STATE, exist_ok=True)
    probe("desktop", state=FONT12_STATE)  # makes the prefix
    fonts = os.path.join(FONT12_STATE, "prefix", "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copy("/usr/share/wine/fonts/marlett.ttf", fonts)
    run_wine(["reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes",
              "/v", "宋体,0", "/d", "Marlett,2", "/f"], state=FONT12_STATE)
    wineserver_wait(FONT12_STATE)
    with open(ready, "w"):
        pass
    return FONT12_STATE
