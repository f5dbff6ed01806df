#pragma once
// What of the browser engine's own user interface the host lets through: a
// client around a service's page, not a browser. The host's site
// (IDocHostUIHandler) asks these.

#include <windows.h>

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
