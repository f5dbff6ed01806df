#pragma once
// The program's RCDATA resources: form definitions and pictures.

#include <windows.h>

#include <string_view>

// The bytes of the RCDATA resource `name` of `module` (a name, or a number
// made with MAKEINTRESOURCE); without data (a null data()) when there is
// none.
std::string_view RcData(HMODULE module, const char* name);
