/*
 * Sorts an address a page asks for by its scheme into what the engine opens, what goes to the mail
 * program, and what opens nothing. Top-level navigation accepts more schemes than a new window
 * does. A caller first gets an action from NavigationAction or NewWindowAction, then passes it
 * with the same address to KeepFromEngine, which opens mail and says whether to cancel.
 */
#include "app/Addresses.h"

#include <shellapi.h>

#include <initializer_list>
#include <string>

#include "app/Urls.h"

namespace {

bool IsEmpty(const wchar_t* url) { return !url || !*url; }

bool IsOneOf(const std::wstring& scheme, std::initializer_list<const wchar_t*> schemes) {
  for (const wchar_t* one : schemes) {
    if (scheme == one) return true;
  }
  return false;
}

TAddressAction Action(const wchar_t* url, std::initializer_list<const wchar_t*> engines) {
  if (IsEmpty(url)) return TAddressAction::Engine;
  const std::wstring scheme = UrlScheme(url);
  if (IsOneOf(scheme, engines)) return TAddressAction::Engine;
  if (scheme == L"mailto") return TAddressAction::Mail;
  return TAddressAction::Nothing;
}

}  // namespace

TAddressAction NavigationAction(const wchar_t* url) {
  return Action(url, {L"http", L"https", L"about", L"javascript", L"res"});
}

TAddressAction NewWindowAction(const wchar_t* url) {
  return Action(url, {L"http", L"https", L"about"});
}

bool KeepFromEngine(TAddressAction action, const wchar_t* url) {
  switch (action) {
    case TAddressAction::Engine:
      return false;
    case TAddressAction::Mail:
      // The system's handler for mailto: the user's mail program. Without
      // one nothing opens, which is all a page could have had anyway.
      ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    case TAddressAction::Nothing:
      return true;
  }
  // Reached only for a value outside the three enumerators, which is then cancelled as well.
  return true;
}

bool HasNewWindow3() {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // All three parts are checked with greater-or-equal, so the system must be at least version 5.1
  // with service pack 2.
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
