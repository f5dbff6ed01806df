#include "ui/browser/EngineUi.h"

#include <mshtmhst.h>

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
