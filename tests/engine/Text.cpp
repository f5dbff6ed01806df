/*
 * Converts text between UTF-16 and UTF-8 with the Windows code-page calls, reads BSTRs and
 * environment variables, and compares prefixes without regard to case.
 */
#include "tests/engine/Text.h"

#include <cwctype>

std::string Utf8(std::wstring_view wide) {
  // An empty input returns at once, because a conversion of length zero fails.
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // The first call only measures; the second fills a buffer of exactly that size.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::wstring BstrText(BSTR text) {
  // SysStringLen keeps any embedded null characters.
  return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  }
  return true;
}

std::wstring Environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  // size counts the terminator: a 6-character value gives size 7 and length 6. If the value grew
  // between the two calls, length is not below size and the result is empty.
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}
