#pragma once
// The control's own window, a child of the host's: it shows the page's area
// in one colour (PageColour) that nothing else on the screen has, so that a
// screenshot tells the area apart, or white once the engine has closed the
// page; and it hands what reaches it (keys, clicks, its moves) to its
// instance.

#include <windows.h>

#include "ui/win/Scoped.h"

// The page's colour (sea green), for tests to find the page's area by.
constexpr COLORREF kPageColour = RGB(0x2E, 0x8B, 0x57);

class Browser;

class PageWindow {
 public:
  explicit PageWindow(Browser& browser) : browser_(browser) {}
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;

  // A visible child of `parent` at `position`; false when it cannot be made.
  bool Create(HWND parent, const RECT& position);
  // Destroys it as the instance's own doing.
  void Destroy();
  void Place(const RECT& position);
  void Repaint();
  HWND Handle() const { return window_.get(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  Browser& browser_;
  UniqueWindow window_;
  bool destroying_ = false;
};
