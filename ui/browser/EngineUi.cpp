#include "ui/browser/EngineUi.h"

#include <docobj.h>
#include <mshtmhst.h>

namespace {

// CGID_DocHostCommandHandler, as mshtmhst.h declares it: mingw's uuid
// library does not define it.
constexpr GUID kDocHostCommandHandler = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

}  // namespace

bool ShowsEngineMenu(DWORD menuKind) {
  return menuKind == CONTEXT_MENU_CONTROL || menuKind == CONTEXT_MENU_TEXTSELECT;
}

bool IsBrowserShortcut(const MSG& msg, bool control, bool alt) {
  if (msg.message != WM_KEYDOWN || !control || alt) return false;
  switch (msg.wParam) {
    case 'N':
    case 'O':
    case 'L':
    case 'P':
    case 'S':
      return true;
  }
  return false;
}

bool TakesEngineCommand(const GUID* group, DWORD command) {
  return group && *group == kDocHostCommandHandler && command == OLECMDID_SHOWSCRIPTERROR;
}

HRESULT AnswerEngineCommand(const GUID* group, DWORD command, VARIANT* out) {
  if (!TakesEngineCommand(group, command)) {
    return group && *group != kDocHostCommandHandler ? OLECMDERR_E_UNKNOWNGROUP
                                                     : OLECMDERR_E_NOTSUPPORTED;
  }
  // The answer the engine reads: VARIANT_TRUE goes on running the page's
  // scripts, VARIANT_FALSE would stop them. Without a place for it the error
  // is still taken: no dialog either way.
  // The engine hands over an empty variant, as its samples show; nothing
  // in it to clear.
  if (out) {
    out->vt = VT_BOOL;
    out->boolVal = VARIANT_TRUE;
  }
  return S_OK;
}
