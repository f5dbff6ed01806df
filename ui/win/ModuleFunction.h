#pragma once
// Functions looked up at run time instead of imported: those of a DLL loaded
// with LoadSystemLibrary, and those some versions of Windows lack.

#include <windows.h>

// The function `name` of `module` as a `Function`; null when the module or
// the function is missing.
template <class Function>
Function ModuleFunction(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
