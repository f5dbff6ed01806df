#include "ui/win/SystemLibrary.h"

#include <string>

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
