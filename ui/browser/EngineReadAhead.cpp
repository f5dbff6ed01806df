#include "ui/browser/EngineReadAhead.h"

#include <windows.h>

#include "ui/win/SystemLibrary.h"

namespace {

// The control's own library and the engine that shows its documents. A
// system without one of them (XP's control lives in shdocvw) skips it, and
// the control loads its own when it is made.
constexpr const wchar_t* kEngineLibraries[] = {L"ieframe.dll", L"mshtml.dll"};

DWORD WINAPI LoadEngine(void*) {
  // Kept for the rest of the run: the control uses them to the end, and
  // freeing them here could unload them before it has loaded them itself.
  for (const wchar_t* name : kEngineLibraries) LoadSystemLibrary(name).release();
  return 0;
}

}  // namespace

void ReadEngineAhead() {
  static bool started = false;
  if (started) return;
  started = true;
  // On the system's thread pool, whose worker the engine's downloads use
  // right after: a thread of its own kept about a megabyte resident after it
  // ended (measured under Wine). Not waited for; without it the control loads
  // the libraries itself, as it always can.
  QueueUserWorkItem(LoadEngine, nullptr, WT_EXECUTEDEFAULT);
}
