// Which of the engine's own menus and shortcuts the client keeps, decided
// over every kind of place and key that matters, and asked of the real site
// as the control asks it.

#include <gtest/gtest.h>
#include <windows.h>
#include <mshtmhst.h>

#include "ui/browser/EngineUi.h"

namespace {

TEST(EngineUi, TheContextMenuShowsOnlyInTextFieldsAndOnSelectedText) {
  struct Kind {
    DWORD kind;
    bool shown;
  };
  // Each named context-menu kind has a row, plus 0xFFFF, a value outside the named kinds, which
  // must stay hidden too; only CONTROL and TEXTSELECT show the menu.
  const Kind kinds[] = {
      {CONTEXT_MENU_DEFAULT, false},   {CONTEXT_MENU_IMAGE, false},
      {CONTEXT_MENU_CONTROL, true},    {CONTEXT_MENU_TABLE, false},
      {CONTEXT_MENU_TEXTSELECT, true}, {CONTEXT_MENU_ANCHOR, false},
      {CONTEXT_MENU_UNKNOWN, false},   {CONTEXT_MENU_VSCROLL, false},
      {CONTEXT_MENU_HSCROLL, false},   {0xFFFF, false},
  };
  // The kind is streamed so that a failing row names itself.
  for (const Kind& k : kinds) EXPECT_EQ(ShowsEngineMenu(k.kind), k.shown) << k.kind;
}

TEST(EngineUi, OnlyTheBrowsersWindowShortcutsAreSwallowed) {
  struct Key {
    const char* name;
    UINT message;
    WPARAM key;
    bool control, alt;
    bool swallowed;
  };
  // Only the presses of Ctrl+N, O, L, P and S are swallowed; Ctrl with Alt (what AltGr sends), key
  // releases, the editing shortcuts and unmodified keys all pass on to the page.
  const Key keys[] = {
      {"Ctrl+N", WM_KEYDOWN, 'N', true, false, true},
      {"Ctrl+O", WM_KEYDOWN, 'O', true, false, true},
      {"Ctrl+L", WM_KEYDOWN, 'L', true, false, true},
      {"Ctrl+P", WM_KEYDOWN, 'P', true, false, true},
      {"Ctrl+S", WM_KEYDOWN, 'S', true, false, true},
      {"N", WM_KEYDOWN, 'N', false, false, false},
      {"Ctrl+Alt+S (AltGr)", WM_KEYDOWN, 'S', true, true, false},
      {"Ctrl+N released", WM_KEYUP, 'N', true, false, false},
      {"Ctrl+C", WM_KEYDOWN, 'C', true, false, false},
      {"Ctrl+V", WM_KEYDOWN, 'V', true, false, false},
      {"Ctrl+X", WM_KEYDOWN, 'X', true, false, false},
      {"Ctrl+A", WM_KEYDOWN, 'A', true, false, false},
      {"Tab", WM_KEYDOWN, VK_TAB, false, false, false},
      {"Ctrl+Tab", WM_KEYDOWN, VK_TAB, true, false, false},
      {"F5", WM_KEYDOWN, VK_F5, false, false, false},
      {"Enter", WM_KEYDOWN, VK_RETURN, false, false, false},
  };
  for (const Key& k : keys) {
    // The message has no window and zero lParam; the modifier states come as arguments, so no real
    // key needs to be held down.
    MSG msg{nullptr, k.message, k.key, 0, 0, {}};
    EXPECT_EQ(IsBrowserShortcut(msg, k.control, k.alt), k.swallowed) << k.name;
  }
}

}  // namespace
