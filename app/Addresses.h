#pragma once
// What the client does with an address that a page in one of its windows
// asks for, as a new window or as the window's own navigation: the engine
// opens web pages; a mail address goes to the system's mail program; any
// other (file:, ms-settings:, search-ms:, a scheme nobody knows) opens
// nothing, since those are how a page would reach the user's files and
// programs. None of them ever opens a separate browser window.

#include <windows.h>

enum class TAddressAction {
  Engine,   // the engine's to open, in the client's window
  Mail,     // the system's mail program (mailto:)
  Nothing,  // nothing opens
};

// A top-level navigation in a window of the client's: web pages (http:,
// https:, about:), and two schemes that stay within the window: the page's
// own script (javascript:) and the engine's own pages (res:, its error
// pages among them). An empty address is about:blank.
TAddressAction NavigationAction(const wchar_t* url);

// A new window: web pages only (http:, https:, about:; an empty address,
// from window.open() with none, is about:blank, which the page then writes
// into). A script address has no page to run in there: nothing opens.
TAddressAction NewWindowAction(const wchar_t* url);

// Does what `action` says with an address the engine was about to handle:
// true when the engine's own handling is to be cancelled (Mail, after the
// system has been asked; Nothing).
bool KeepFromEngine(TAddressAction action, const wchar_t* url);

// Whether the system's browser control tells a new window's address
// (NewWindow3, in place of NewWindow2): Windows XP SP2 and every later system.
bool HasNewWindow3();
