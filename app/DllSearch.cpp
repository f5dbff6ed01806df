#include "app/DllSearch.h"

#include <windows.h>

#include "ui/win/ModuleFunction.h"

void RestrictDllSearch() {
  // A DLL named without a path is otherwise looked for in the program's folder
  // and the current folder before the system's, so that a file planted beside
  // the program (in a downloads folder) would run as the user. Windows 7 with
  // its 2011 loader update and later confine the search to the system folder;
  // XP from its first service pack on takes the current folder out. Both are
  // looked up, as the program also runs on systems without them.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto confine =
      ModuleFunction<decltype(&SetDefaultDllDirectories)>(kernel, "SetDefaultDllDirectories");
  if (confine) confine(LOAD_LIBRARY_SEARCH_SYSTEM32);
  auto setFolder = ModuleFunction<decltype(&SetDllDirectoryW)>(kernel, "SetDllDirectoryW");
  if (setFolder) setFolder(L"");
}
