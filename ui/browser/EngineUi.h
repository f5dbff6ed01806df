#pragma once
// What of the browser engine's own user interface the host lets through: a
// client around a service's page, not a browser. The host's site asks these:
// its IDocHostUIHandler for menus and keys, its IOleCommandTarget for the
// engine's commands. Every prompt not named here (a sign-in for a proxy or a
// site, a certificate warning, a download) is the engine's, shown as the
// system's browser shows it.

#include <windows.h>
#include <oaidl.h>

// Whether right-clicking shows the engine's context menu for this kind of
// place (CONTEXT_MENU_*): only in text fields and on selected text, for cut,
// copy and paste. Elsewhere it offers Back, Refresh, View source, Print and
// the like, none of which belongs in the client; nothing shows there.
bool ShowsEngineMenu(DWORD menuKind);

// Whether `msg` is one of the browser's window shortcuts, which have no place
// in the client and are swallowed: Ctrl+N (the page again, in a browser
// window), Ctrl+O and Ctrl+L (an "Open" dialog), Ctrl+P (print), Ctrl+S
// (save). `control` and `alt` tell which modifier keys are down. Tab, the
// clipboard keys, Ctrl+A, F5 and every other key go on as before.
bool IsBrowserShortcut(const MSG& msg, bool control, bool alt);

// The site's answer to one of the engine's commands (IOleCommandTarget::Exec
// with `group` and `command`): a script error (OLECMDID_SHOWSCRIPTERROR of
// CGID_DocHostCommandHandler) is taken by the host, so that no dialog shows,
// and the page's scripts go on running (S_OK, *out VARIANT_TRUE). Every other
// command is left to the engine: OLECMDERR_E_NOTSUPPORTED in that group or
// without one, OLECMDERR_E_UNKNOWNGROUP in any other.
HRESULT AnswerEngineCommand(const GUID* group, DWORD command, VARIANT* out);
// Whether the site takes that command (IOleCommandTarget::QueryStatus).
bool TakesEngineCommand(const GUID* group, DWORD command);
