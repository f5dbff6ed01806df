#!/usr/bin/env bash
# The program must start on a bare Windows and run no code from a DLL planted
# beside it. Its imports are resolved before its first line runs, before it
# can narrow the DLL search, so it may import only Windows' known DLLs, which
# the system maps from its own folder whatever the search, and the common
# controls, which the manifest binds to the system's side-by-side assembly.
# Any other DLL (windowscodecs, uxtheme, version, urlmon, imm32, ...) would be
# looked for in the program's folder first: the program loads it at run time
# from the system folder instead (ui/win/SystemLibrary.h). None of the compiler's
# runtime either (libstdc++, libgcc, winpthread): it is linked in statically.
set -euo pipefail
# The tools' messages are parsed: untranslated, whatever the caller's language.
export LC_ALL=C
exe=${RADIO_EXE:?RADIO_EXE: the program}
objdump=${RADIO_OBJDUMP:-i686-w64-mingw32-objdump}

allowed=(kernel32.dll user32.dll gdi32.dll advapi32.dll comdlg32.dll ole32.dll oleaut32.dll
  shell32.dll msvcrt.dll comctl32.dll)
is_allowed() {
  local known
  for known in "${allowed[@]}"; do [ "$known" = "$1" ] && return 0; done
  return 1
}

imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z')
echo "imports:" $imports
# An empty list would mean the listing was not understood, not that all is well.
if ! grep -qx 'kernel32.dll' <<<"$imports"; then
  echo "FAIL: no KERNEL32.dll among the imports of $exe" >&2
  exit 1
fi
status=0
for dll in $imports; do
  if ! is_allowed "$dll"; then
    echo "FAIL: $exe imports $dll, which is neither a known DLL of Windows nor its common controls" >&2
    status=1
  fi
done
exit $status
