#pragma once
// Texts between the stand-in's parts: UTF-16 as Windows gives it, UTF-8 as
// the records are written, and the few conversions between them.

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

std::string Utf8(std::wstring_view wide);
std::wstring Wide(std::string_view utf8);
// A BSTR's text (a null BSTR is the empty text, as COM has it).
std::wstring BstrText(BSTR text);
// Whether `text` starts with `prefix`, ignoring ASCII case.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
// An environment variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name);
