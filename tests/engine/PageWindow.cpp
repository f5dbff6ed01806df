#include "tests/engine/PageWindow.h"

#include "tests/engine/Browser.h"
#include "tests/engine/Module.h"

namespace {

const wchar_t kClassName[] = L"RadioEnginePage";

bool RegisterPageClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ModuleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

}  // namespace

bool PageWindow::Create(HWND parent, const RECT& position) {
  if (!RegisterPageClass(&PageWindow::Procedure)) return false;
  window_.reset(CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                position.left, position.top, position.right - position.left,
                                position.bottom - position.top, parent, nullptr, ModuleInstance(),
                                this));
  if (!window_) return false;
  ShowWindow(window_.get(), SW_SHOW);
  return true;
}

void PageWindow::Destroy() {
  destroying_ = true;
  window_.reset();
  destroying_ = false;
}

void PageWindow::Place(const RECT& position) {
  if (!window_) return;
  // Fails only for a window that is gone, which has no place to take.
  SetWindowPos(window_.get(), nullptr, position.left, position.top, position.right - position.left,
               position.bottom - position.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PageWindow::Repaint() {
  // A window that cannot be invalidated is gone, with nothing to paint.
  if (window_) InvalidateRect(window_.get(), nullptr, TRUE);
}

LRESULT CALLBACK PageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* page = reinterpret_cast<PageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!page || !page->window_) return DefWindowProcW(window, message, wParam, lParam);
  return page->Handle(message, wParam, lParam);
}

LRESULT PageWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_.get();
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // all painted in WM_PAINT
    case WM_PAINT: {
      ScopedPaint paint(window);
      UniqueGdi<HBRUSH> colour(
          CreateSolidBrush(browser_.PageEmpty() ? RGB(255, 255, 255) : kPageColour));
      // A fill that fails leaves the area to the next paint.
      if (paint.get() && colour) FillRect(paint.get(), &paint.Area(), colour.get());
      return 0;
    }
    case WM_WINDOWPOSCHANGED:
      browser_.WindowPlaced(window);
      break;
    case WM_KEYDOWN:
    case WM_CHAR:
      browser_.PageKey(message, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Recorded, and left to the system (Alt+F4 closes the top level).
      browser_.PageKey(message, wParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      browser_.PageClicked();
      return 0;
    case WM_NCDESTROY:
      // Gone with its parent, or by Destroy: either way the handle is dead.
      window_.release();
      if (!destroying_) browser_.WindowDestroyed();
      return DefWindowProcW(window, message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
