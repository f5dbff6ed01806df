// Keys: the host's message loop hands each key message to the active
// object's TranslateAccelerator before it dispatches it; what is left over
// reaches the control's window, and the page.

#include "tests/engine/Browser.h"

namespace {

// CGID_MSHTML, the command group MSHTML passes with a key (mshtmhst.h
// declares it; no library defines it).
const GUID kMshtmlCommands = {
    0xde4ba900, 0x59ca, 0x11cf, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

const char* MessageName(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_SYSKEYDOWN:
      return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
      return "WM_SYSKEYUP";
    case WM_SYSCHAR:
      return "WM_SYSCHAR";
  }
  return "other";
}

// The engine's own shortcuts: what each does, or null for a key that is
// not one.
const char* EngineShortcut(WPARAM key, bool control, bool shift, bool alt) {
  if (alt) return nullptr;
  if (control) {
    switch (key) {
      case 'N':
        return "opened a browser window of its own";
      case 'O':
      case 'L':
        return "showed the Open dialog";
      case 'P':
        return "printed the page";
      case 'S':
        return "saved the page";
      case 'C':
        return "copied the selection";
      case 'X':
        return "cut the selection";
      case 'V':
        return "pasted";
      case 'A':
        return "selected all";
    }
    return nullptr;
  }
  switch (key) {
    case VK_F5:
      // Refresh: no BeforeNavigate2 (the control's documented quirk).
      return "refreshed the page";
    case VK_TAB:
      return shift ? "moved the focus back within the page" : "moved the focus within the page";
  }
  return nullptr;
}

}  // namespace

// IDocHostUIHandler::TranslateAccelerator is called by MSHTML "from
// IOleInPlaceActiveObject::TranslateAccelerator", with CGID_MSHTML: the
// host's S_OK makes the key the host's, and the engine does nothing with
// it. Otherwise the engine's own shortcuts act (S_OK: the key is used up);
// any other key is S_FALSE, for the host to dispatch to the page.
STDMETHODIMP Browser::TranslateAccelerator(LPMSG msg) {
  if (!msg) return E_INVALIDARG;
  Hold hold(*this);
  const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0,
             alt = GetKeyState(VK_MENU) < 0;
  Record("call", number_)
      .Ascii("name", "TranslateAccelerator")
      .Ascii("message", MessageName(msg->message))
      .Number("key", msg->wParam)
      .Flag("control", control)
      .Flag("shift", shift)
      .Flag("alt", alt);
  if (!Usable("TranslateAccelerator")) return S_FALSE;
  if (uiHandler_) {
    MSG copy = *msg;
    const Answer asked = Ask("TranslateAccelerator", [&] {
      return uiHandler_->TranslateAccelerator(&copy, &kMshtmlCommands, 0);
    });
    if (asked.ended || asked.result == S_OK) return S_OK;
  }
  if (msg->message != WM_KEYDOWN) return S_FALSE;
  const char* action = EngineShortcut(msg->wParam, control, shift, alt);
  if (!action) return S_FALSE;
  Record("engine", number_).Ascii("action", action).Number("key", msg->wParam);
  return S_OK;
}

void Browser::PageKey(UINT message, WPARAM key) {
  Record("key", number_).Ascii("message", MessageName(message)).Number("key", key);
}
