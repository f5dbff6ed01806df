#include "app/NewWindows.h"

#include <cwchar>
#include <initializer_list>

bool HasNewWindow3() {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwMajorVersion = 5;
  version.dwMinorVersion = 1;
  version.wServicePackMajor = 2;
  DWORDLONG condition = 0;
  condition = VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
  condition = VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
  condition = VerSetConditionMask(condition, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR,
                            condition) != FALSE;
}

bool IsPageAddress(const wchar_t* url) {
  if (!url) return false;
  for (const wchar_t* scheme : {L"http:", L"https:", L"about:"}) {
    if (_wcsnicmp(url, scheme, std::wcslen(scheme)) == 0) return true;
  }
  return false;
}
