/*
 * Finds an RCDATA resource by name or by number, and returns a view of its bytes, or an empty view
 * when any step fails.
 */
#include "ui/win/Resource.h"

#include <string>

#include "ui/text/CodePage.h"

namespace {
// RT_RCDATA, which the headers give only in the form of the ANSI functions.
const wchar_t* const kRcDataType = MAKEINTRESOURCEW(10);
}  // namespace

std::string_view RcData(HMODULE module, const char* name) {
  std::wstring wideName;
  // A number passes through as its low word.
  const wchar_t* id = MAKEINTRESOURCEW(LOWORD(reinterpret_cast<UINT_PTR>(name)));
  // wideName keeps the converted name alive until FindResourceW reads id.
  if (!IS_INTRESOURCE(name)) id = (wideName = AnsiToWide(name)).c_str();
  HRSRC found = FindResourceW(module, id, kRcDataType);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return std::string_view();
  return std::string_view(data, SizeofResource(module, found));
}
