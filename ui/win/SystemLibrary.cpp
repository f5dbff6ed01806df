#include "ui/win/SystemLibrary.h"

#include <commctrl.h>

#include <string>

#include "ui/win/ModuleFunction.h"

UniqueModule LoadSystemLibrary(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring path(folder, length);
  path += L'\\';
  path += name;
  // The altered search looks for the DLL's own imports in its folder, the
  // system's, and never in the program's; it matters where the process could
  // not restrict its search at the start (XP).
  return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

UniqueModule LoadCommonControls() {
  // Not by full path, which passes over the manifest's side-by-side
  // redirection and gives version 5 from the system folder. The redirection
  // comes before any search; should there be none, the flag keeps the search
  // in the system folder. A system without the flag (XP; Windows 7 before its
  // 2011 loader update) refuses the call and takes the system folder's.
  const wchar_t name[] = L"comctl32.dll";
  UniqueModule module(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!module) module = LoadSystemLibrary(name);
  auto initialize =
      ModuleFunction<decltype(&InitCommonControlsEx)>(module.get(), "InitCommonControlsEx");
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  if (!initialize || !initialize(&controls)) return {};
  return module;
}
