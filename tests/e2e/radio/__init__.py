"""Support for the end-to-end tests, gathered so that a test needs one
import (`radio.poll`, `radio.Program`, ...):

  common   the build as ctest names it; waiting on conditions
  wine     the Wine session: prefixes, Windows programs, the probe
  screen   X: pointer, keyboard, screenshots, X windows' names
  program  the program under test, its form and its designed numbers
  proxy    a recording HTTP proxy
  engine   the stand-in for the browser control: its prefix, its commands
           and its records

The tests run under scripts/test.sh (ctest), which starts Xvfb and exports
DISPLAY; the environment names the build (RADIO_*, see CMakeLists.txt)."""

from .common import *  # noqa: F401,F403
from .wine import *  # noqa: F401,F403
from .screen import *  # noqa: F401,F403
from .program import *  # noqa: F401,F403
from .proxy import *  # noqa: F401,F403
from .engine import *  # noqa: F401,F403
