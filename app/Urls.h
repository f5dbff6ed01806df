#pragma once
// Web addresses compared as addresses, not as strings: the engine reports
// the one the client asked for as it canonicalised it (the host in lower
// case, a default port left out or written out).

#include <string>

// The address's scheme in lower case, without its colon: empty when the
// address has none (an empty one, or a bare word).
std::wstring UrlScheme(const wchar_t* url);

// Whether two http: or https: addresses name the same resource: the scheme
// and the host compared without case, a missing port as the scheme's
// default, an empty path as "/", the path and query exactly, the fragment
// left out. Anything that is not such an address is the same only as
// itself, character for character.
bool SameUrl(const wchar_t* a, const wchar_t* b);

// The host of an http: or https: address, in lower case; empty for any
// other address.
std::wstring UrlHost(const wchar_t* url);
