"""A copy of the program started from a folder where DLLs have been planted
under the names of the system DLLs it loads while it runs: the imaging codecs
(every start, for the title picture), the browser engine's (loaded ahead
while the frame is painted), the common controls (for the hints, once the
start is done) and the accessibility library (when a screen reader asks a
title button). The program takes the system's own and never runs code from
the planted ones.

Wine is told to prefer native DLLs for those names, which is how Windows
looks for a DLL that is not one of its known DLLs: in the program's folder
first. Each planted DLL records every load of itself in the folder's
loaded.log. Nothing may be recorded, and the window, its pictures and what a
reader reads of it must be as in an ordinary start."""

import ntpath
import os
import shutil
import unittest

import radio

PLANTED = ("windowscodecs", "ieframe", "mshtml", "comctl32", "oleacc")
PREFER_NATIVE = {"RADIO_EXTRA_DLLOVERRIDES": ",".join(PLANTED) + "=n,b"}
TRACER = os.environ["RADIO_PLANTED_DLL"]
DRIVE_C = os.path.join(radio.WINE_STATE, "prefix", "drive_c")


def setUpModule():
    radio.hold_session()


def plant(folder, program):
    """A fresh `folder` in the prefix's drive C with a copy of `program` and
    the tracing DLL (planted_dll.cpp) under each planted name; returns the copy's path."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in PLANTED:
        shutil.copy(TRACER, os.path.join(folder, name + ".dll"))
    return shutil.copy(program, folder)


def recorded(folder):
    """The planted DLLs loaded so far, as they recorded themselves."""
    try:
        with open(os.path.join(folder, "loaded.log"), encoding="utf-8") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


class PlantingTest(unittest.TestCase):
    """That the planting works here at all: a program that names oleacc in
    its imports (the probe) picks up the copy planted beside it. Without
    this the test below could pass for a planting Wine ignores."""

    def test_a_program_importing_a_planted_name_loads_the_planted_dll(self):
        folder = os.path.join(DRIVE_C, "planted-probe")
        self.addCleanup(shutil.rmtree, folder, True)
        probe = plant(folder, radio.PROBE)
        radio.run_wine([probe, "codepage"], env=PREFER_NATIVE)
        self.assertEqual([ntpath.basename(path).lower() for path in recorded(folder)],
                         ["oleacc.dll"])


class PlantedChecks:
    """A copy of `exe` started in a folder of planted DLLs; `folder_name`
    names the folder in drive C."""

    exe = None
    folder_name = None

    @classmethod
    def setUpClass(cls):
        # An ordinary start first, for its title bar. It also leaves the
        # desktop shortcut pointing at the build's program, which the copy's
        # start then leaves as it is.
        with radio.Program(cls.exe) as program:
            cls.ordinary_title_bar, _, _ = radio.title_bar_picture(program)
        cls.folder = os.path.join(DRIVE_C, cls.folder_name)
        cls.addClassCleanup(shutil.rmtree, cls.folder, True)
        copy = plant(cls.folder, cls.exe)
        cls.program, form = radio.start_shown(cls.addClassCleanup, copy, env=PREFER_NATIVE)
        cls.layout = radio.FormLayout(form)
        cls.title_bar, shot, rect = radio.title_bar_picture(cls.program)
        shot.save(f"{cls.folder_name}_title_bar.png", rect)
        # A screen reader asks both title buttons, which has the program load
        # the accessibility library; what it reads is checked below.
        cls.read = {name: radio.probe("accessible", getattr(cls.layout, name)["hwnd"])
                    for name, _ in radio.HINTS}
        # The hints' tooltip, made with the common controls once the start
        # is done: they too have been loaded before the checks.
        cls.has_tooltip = radio.within(
            lambda: any(w["class"] == radio.TOOLTIP_CLASS for w in cls.program.windows()), 10)

    def test_no_planted_dll_is_loaded(self):
        self.assertTrue(self.program.running())
        self.assertEqual(recorded(self.folder), [])

    def test_the_hints_have_their_tooltip(self):
        self.assertTrue(self.has_tooltip)

    def test_the_title_bar_looks_as_in_an_ordinary_start(self):
        self.assertEqual(len(self.title_bar), len(self.ordinary_title_bar))
        differing = [y for y, (row, ordinary) in
                     enumerate(zip(self.title_bar, self.ordinary_title_bar)) if row != ordinary]
        self.assertEqual(differing, [], "rows of the title bar that differ")

    def test_a_screen_reader_reads_the_title_buttons(self):
        for name, hint in radio.HINTS:
            with self.subTest(button=name):
                read = self.read[name]
                self.assertTrue(read["found"], read)
                self.assertEqual(read["name"], hint)
                self.assertEqual(read["role"], radio.ROLE_SYSTEM_PUSHBUTTON)
                self.assertEqual(read["default_action"], "Press")


class ProgramTest(PlantedChecks, unittest.TestCase):
    exe = radio.EXE
    folder_name = "planted"


class LayerTest(PlantedChecks, unittest.TestCase):
    """The layer by itself: the sample window leaves the DLL search as the
    system has it, so the layer's own loading of the system's DLLs is all
    that keeps the planted ones out (as on a system that cannot narrow the
    search, such as XP)."""

    exe = radio.SAMPLE
    folder_name = "planted-sample"


if __name__ == "__main__":
    unittest.main()
