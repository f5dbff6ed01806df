"""The stand-in for the browser control (tests/engine): a prefix of its own
in which it is registered in place of the system's control, so that the
real program creates it as it always creates the control; and `Engine`, one
program run's side of it: the files it reads and writes, the commands that
play the page, and what the program was recorded doing.

The stand-in's records are JSON objects, one a line (tests/engine/Record.h
tells their kinds); its commands are told in tests/engine/Commands.h."""

import json
import os
import tempfile
import unittest

from .common import BUILD_DIR, poll
from .program import Program
from .screen import park_pointer
from .wine import PROBE, hold_session, probe, run_wine

__all__ = ["ENGINE_DLL", "PAGE_COLOUR", "CLSID_WEBBROWSER", "S_OK", "S_FALSE", "E_FAIL",
           "CONTEXT_MENU_DEFAULT", "CONTEXT_MENU_CONTROL", "CONTEXT_MENU_TEXTSELECT",
           "engine_state", "register_engine", "engine_session", "mail_log", "Engine"]

# Named for the tests that use it (tests/e2e/CMakeLists.txt); the others
# import the package without it.
ENGINE_DLL = os.environ.get("RADIO_ENGINE_DLL", "")
# What the stand-in's window paints (tests/engine/PageWindow.h).
PAGE_COLOUR = (0x2E, 0x8B, 0x57)
CLSID_WEBBROWSER = "{8856F961-340A-11D0-A96B-00C04FD705A2}"
S_OK, S_FALSE, E_FAIL = 0, 1, 0x80004005
# The kinds of place a right-click is on (IDocHostUIHandler::ShowContextMenu).
CONTEXT_MENU_DEFAULT, CONTEXT_MENU_CONTROL, CONTEXT_MENU_TEXTSELECT = 0, 2, 4


def windows_path(unix_path):
    """Wine's name for a Linux path: the whole file system is drive Z."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def engine_state(locale=None, register=True):
    """The state folder (prefix and home) of the engine's tests, one per
    locale, next to the build's own: the system's browser control there is
    the stand-in. Registered on every call (one `reg import`), since the
    build's DLL may have moved; the rest of the prefix is as Wine makes it
    on first use."""
    name = "wine-engine" + (f"-{locale.split('.')[0]}" if locale else "")
    state = os.path.join(BUILD_DIR, name)
    os.makedirs(state, exist_ok=True)
    marker = os.path.join(state, "locale")  # read by scripts/wine-env.sh
    if locale and not os.path.exists(marker):
        with open(marker, "w") as file:
            file.write(locale + "\n")
    if register:
        register_engine(state)
    return state


def mail_log(state):
    """The file in which the prefix's mail program (the probe standing in
    for one) writes each address the system hands it, one a line."""
    return os.path.join(state, "mail.txt")


def register_engine(state):
    """Registers the build's stand-in DLL for CLSID_WebBrowser in the prefix
    of `state`, with the apartment threading the control has; and, as the
    system's mail program, the probe writing to mail_log(state)."""
    if not ENGINE_DLL:
        raise AssertionError("RADIO_ENGINE_DLL does not name the stand-in's DLL")
    def reg_text(text):
        return text.replace("\\", "\\\\").replace('"', '\\"')
    server = reg_text(windows_path(ENGINE_DLL))
    mail = reg_text(f'"{windows_path(PROBE)}" record "{windows_path(mail_log(state))}" "%1"')
    key = rf"HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{CLSID_WEBBROWSER}\InprocServer32"
    reg = os.path.join(state, "engine.reg")
    with open(reg, "w", encoding="utf-16") as file:
        file.write("Windows Registry Editor Version 5.00\r\n\r\n"
                   f"[{key}]\r\n@=\"{server}\"\r\n\"ThreadingModel\"=\"Apartment\"\r\n\r\n"
                   "[HKEY_CLASSES_ROOT\\mailto]\r\n@=\"URL:MailTo Protocol\"\r\n"
                   "\"URL Protocol\"=\"\"\r\n\r\n"
                   "[-HKEY_CLASSES_ROOT\\mailto\\shell\\open\\ddeexec]\r\n\r\n"
                   "[HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command]\r\n"
                   f"@=\"{mail}\"\r\n")
    run_wine(["reg", "import", windows_path(reg)], state=state)


def engine_session(locale=None, cleanup=unittest.addModuleCleanup):
    """The engine's state folder with its Wine session held for the module
    (or, with a class's addClassCleanup, the class), the stand-in registered
    inside it; returns the folder."""
    state = engine_state(locale, register=False)
    hold_session(state, cleanup)
    register_engine(state)
    return state


class Engine:
    """The stand-in's side of one run of the program: its record and play
    files in a folder of their own (kept under the build's e2e-logs), the
    environment for `radio.Program(env=engine.env, state=engine.state)`,
    commands sent to it while the program runs, and its records.

    `play`: command lines run when the DLL first loads, before anything
    navigates (`answer`, `silentfails`, `system xp`)."""

    def __init__(self, play=(), state=None):
        self.state = state or engine_state()
        logs = os.path.join(BUILD_DIR, "e2e-logs")
        os.makedirs(logs, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="engine-", dir=logs)
        self.log = os.path.join(self.folder, "records.jsonl")
        self.play_file = os.path.join(self.folder, "play.txt")
        with open(self.play_file, "w", encoding="utf-8") as file:
            file.write("".join(line + "\n" for line in play))
        self.env = {"RADIO_ENGINE_LOG": windows_path(self.log),
                    "RADIO_ENGINE_PLAY": windows_path(self.play_file)}

    def start(self, cleanup):
        """A run of the program with the stand-in, to be stopped by `cleanup`
        (a test's or a class's): (program, form), once the form is on the
        screen and the start page has completed in the first control."""
        program = Program(env=self.env, state=self.state).start()
        cleanup(program.stop)
        park_pointer()
        form = program.wait_for_form()
        self.wait(kind="event", i=1, name="DocumentComplete", timeout=20,
                  what="the start page to complete in the control")
        return program, form

    # Commands ---------------------------------------------------------------

    def send(self, *words, timeout=20):
        """Sends one command (tests/engine/Commands.h) to the stand-in in the
        running program, once it is there; a word with a space is quoted. The
        stand-in queues it and runs it from the program's message queue:
        wait for its effect in the records."""
        text = " ".join(quote(str(word)) for word in words)

        def sent():
            answer = probe("engine", text, state=self.state)
            return answer if answer.get("found") else None
        answer = poll(sent, timeout, what="the stand-in's command window")
        if not answer.get("taken"):
            raise AssertionError(f"the stand-in did not take {text!r}: {answer}")

    # Records ----------------------------------------------------------------

    def records(self, **match):
        """Every record so far, in order; with `match`, those whose fields
        have those values."""
        try:
            with open(self.log, encoding="utf-8") as file:
                lines = file.read().splitlines()
        except FileNotFoundError:
            return []
        records = [json.loads(line) for line in lines if line.strip()]
        return [r for r in records if all(r.get(k) == v for k, v in match.items())]

    def wait(self, timeout=15, what=None, after=0, **match):
        """The first record with the fields of `match` (and past `after`, a
        record's seq), once there is one."""
        def find():
            return next((r for r in self.records(**match) if r["seq"] > after), None)
        return poll(find, timeout, what=what or f"a record {match}")

    def last_seq(self):
        records = self.records()
        return records[-1]["seq"] if records else 0

    def faults(self):
        return self.records(kind="fault")

    def events(self, i, name=None, after=0):
        """The events fired on instance `i` (of one name), in order."""
        found = self.records(kind="event", i=i) if name is None else \
            self.records(kind="event", i=i, name=name)
        return [r for r in found if r["seq"] > after]

    def actions(self, i=None, after=0):
        """What the engine did itself (its "action"s), in order."""
        found = self.records(kind="engine") if i is None else self.records(kind="engine", i=i)
        return [r["action"] for r in found if r["seq"] > after]

    def window(self, i):
        """Instance i's window as last recorded (hwnd, top, client, rect),
        or None once it is gone or before it was made."""
        placed = [r for r in self.records(kind="window", i=i)]
        return placed[-1] if placed and not placed[-1].get("destroyed") else None

    def instances(self, state="made"):
        return [r["i"] for r in self.records(kind="instance", state=state)]


def quote(word):
    """A command's word as the stand-in parts them: one with a space is
    quoted; one already quoted ("a string" for a script) goes as it is."""
    if len(word) >= 2 and word[0] == word[-1] == '"':
        return word
    if word and not any(c.isspace() or c == '"' for c in word):
        return word
    return '"' + word.replace("\\", "\\\\").replace('"', '\\"') + '"'
