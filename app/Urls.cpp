/*
 * Splits http and https addresses into a lowercased scheme and host, a port and the rest, so that
 * two addresses can be compared part by part and a page's host read. ParseWebUrl does the
 * splitting, with UrlScheme reading the scheme; SameUrl and UrlHost are built on it. Any other
 * scheme, or an address that does not parse, falls back to an exact string comparison in SameUrl
 * and an empty host in UrlHost.
 */
#include "app/Urls.h"

#include <cwchar>
#include <cwctype>
#include <optional>
#include <string_view>

namespace {

struct TWebUrl {
  std::wstring scheme, host;
  unsigned long port = 0;
  std::wstring rest;
};

std::wstring Lower(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower;
}

// scheme://[userinfo@]host[:port][/path][?query][#fragment], for http and
// https only.
std::optional<TWebUrl> ParseWebUrl(const wchar_t* url) {
  TWebUrl parts;
  parts.scheme = UrlScheme(url);
  if (parts.scheme != L"http" && parts.scheme != L"https") return std::nullopt;
  std::wstring_view text(url);
  // UrlScheme stops at the ':', so the scheme's length plus one skips just past it.
  text.remove_prefix(parts.scheme.size() + 1);
  if (!text.starts_with(L"//")) return std::nullopt;
  text.remove_prefix(2);
  text = text.substr(0, text.find(L'#'));
  const size_t end = text.find_first_of(L"/?");
  std::wstring_view authority = text.substr(0, end);
  parts.rest = end == std::wstring_view::npos ? L"/" : std::wstring(text.substr(end));
  if (parts.rest.front() == L'?') parts.rest.insert(parts.rest.begin(), L'/');
  if (const size_t at = authority.rfind(L'@'); at != std::wstring_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // A port follows the last colon, unless that colon is inside an IPv6
  // address's brackets.
  const size_t portColon = authority.rfind(L':');
  // An empty port, as in "host:", keeps the scheme's default.
  parts.port = parts.scheme == L"https" ? 443 : 80;
  if (portColon != std::wstring_view::npos &&
      authority.find(L']', portColon) == std::wstring_view::npos) {
    const std::wstring_view digits = authority.substr(portColon + 1);
    authority = authority.substr(0, portColon);
    if (!digits.empty()) {
      if (digits.size() > 5 || digits.find_first_not_of(L"0123456789") != std::wstring_view::npos) {
        return std::nullopt;
      }
      parts.port = std::wcstoul(std::wstring(digits).c_str(), nullptr, 10);
    }
  }
  parts.host = Lower(authority);
  if (parts.host.empty()) return std::nullopt;
  return parts;
}

}  // namespace

std::wstring UrlScheme(const wchar_t* url) {
  std::wstring scheme;
  if (!url) return scheme;
  // RFC 3986: a letter, then letters, digits, '+', '-' and '.'.
  for (const wchar_t* c = url; *c; ++c) {
    if (*c == L':') return scheme;
    const bool letter = (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z');
    const bool more =
        !scheme.empty() && ((*c >= L'0' && *c <= L'9') || *c == L'+' || *c == L'-' || *c == L'.');
    if (!letter && !more) break;
    scheme += static_cast<wchar_t>(std::towlower(*c));
  }
  return {};
}

bool SameUrl(const wchar_t* a, const wchar_t* b) {
  if (!a || !b) return false;
  const std::optional<TWebUrl> first = ParseWebUrl(a), second = ParseWebUrl(b);
  if (!first || !second) return std::wcscmp(a, b) == 0;
  return first->scheme == second->scheme && first->host == second->host &&
         first->port == second->port && first->rest == second->rest;
}

std::wstring UrlHost(const wchar_t* url) {
  const std::optional<TWebUrl> parts = ParseWebUrl(url);
  return parts ? parts->host : std::wstring();
}
