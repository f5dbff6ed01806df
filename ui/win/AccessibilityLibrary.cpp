/*
 * Resolves the accessibility library's two entry points once, in a function-local static, and
 * routes every public call through that one table. Either pointer may stay null, so each call
 * checks its own before calling and answers E_NOTIMPL instead. AccessibilityLibraryLoaded is the
 * only query that needs both present.
 */
#include "ui/win/AccessibilityLibrary.h"

#include "ui/win/ModuleFunction.h"
#include "ui/win/SystemLibrary.h"

namespace {

struct Library {
  decltype(&LresultFromObject) resultFromObject = nullptr;
  decltype(&CreateStdAccessibleObject) createStandard = nullptr;
};

const Library& Loaded() {
  // The module is never freed: an object it made may be released by a reader
  // at any time, up to the process's end.
  static const Library library = [] {
    Library found;
    HMODULE module = LoadSystemLibrary(L"oleacc.dll").release();
    found.resultFromObject =
        ModuleFunction<decltype(found.resultFromObject)>(module, "LresultFromObject");
    found.createStandard =
        ModuleFunction<decltype(found.createStandard)>(module, "CreateStdAccessibleObject");
    return found;
  }();
  return library;
}

}  // namespace

bool AccessibilityLibraryLoaded() {
  const Library& library = Loaded();
  // True only when both functions were found; one alone counts as not loaded.
  return library.resultFromObject && library.createStandard;
}

LRESULT AccessibleResult(REFIID iid, WPARAM wParam, IUnknown* object) {
  const Library& library = Loaded();
  if (!library.resultFromObject) return static_cast<LRESULT>(E_NOTIMPL);
  return library.resultFromObject(iid, wParam, object);
}

HRESULT CreateStandardAccessible(HWND window, LONG objectId, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // With `out` already cleared above, a missing function leaves it null.
  const Library& library = Loaded();
  if (!library.createStandard) return E_NOTIMPL;
  return library.createStandard(window, objectId, iid, out);
}
