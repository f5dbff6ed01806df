#pragma once
// Which of the page's new windows the client opens itself.

#include <windows.h>

// Whether the system's browser control tells a new window's address
// (NewWindow3, after NewWindow2): Windows XP SP2 and every later system.
bool HasNewWindow3();

// An address the client opens in a window of its own: a web page (http,
// https) or an empty one (about:); others (mailto: and the like) are the
// system's.
bool IsPageAddress(const wchar_t* url);
