#include "ui/controls/ButtonControl.h"

#include <windowsx.h>

#include "ui/win/AccessibilityLibrary.h"
#include "ui/controls/ButtonAccessible.h"

namespace {

// Posted to the button's own window by PostClick.
constexpr UINT kPostedClick = WM_USER + 0x100;

}  // namespace

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {}

// The window outlives this part of the control (TWinControl destroys it), so
// its WM_DESTROY no longer reaches the button: the object is detached here.
TButtonControl::~TButtonControl() { DropAccessible(); }

void TButtonControl::DropAccessible() {
  if (accessible_) accessible_->Detach();
  accessible_.reset();
}

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (tabStop_) params.Style |= WS_TABSTOP;
}

void TButtonControl::SetTabStop(bool tabStop) {
  tabStop_ = tabStop;
  if (!HandleAllocated()) return;
  // (Both fail only for a window that is gone.)
  LONG style = GetWindowLongW(Handle(), GWL_STYLE);
  SetWindowLongW(Handle(), GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

bool TButtonControl::Focused() const {
  return HandleAllocated() && GetFocus() == const_cast<TButtonControl*>(this)->Handle();
}

bool TButtonControl::PostClick() {
  return HandleAllocated() && PostMessageW(Handle(), kPostedClick, 0, 0) != FALSE;
}

void TButtonControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled_) {
    keyDown_ = false;
    SetState(false, false);
  }
  StateChanged();
}

void TButtonControl::SetState(bool hover, bool pressed) {
  if (hover == hover_ && pressed == pressed_) return;
  hover_ = hover;
  pressed_ = pressed;
  StateChanged();
}

bool TButtonControl::Inside(LPARAM point) const {
  int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void TButtonControl::KeyDown(TMessage& message) {
  if (!enabled_ || !tabStop_) return;
  if (message.WParam == VK_SPACE && !keyDown_) {
    keyDown_ = true;
    StateChanged();
  } else if (message.WParam == VK_RETURN) {
    Click();
  }
}

void TButtonControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      if (enabled_) {
        if (!tracking_) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
          tracking_ = TrackMouseEvent(&track) != FALSE;
        }
        SetState(Inside(message.LParam), pressed_);
      }
      return;
    case WM_MOUSELEAVE:
      tracking_ = false;
      if (!pressed_) SetState(false, false);
      return;
    case WM_LBUTTONDOWN:
      if (enabled_) {
        if (tabStop_) SetFocus(Handle());
        SetCapture(Handle());  // gives the window that had the capture, not a failure
        SetState(true, true);
      }
      return;
    case WM_LBUTTONDBLCLK:
      return;  // the second press of a double-click: one click is enough
    case WM_LBUTTONUP:
      if (pressed_) {
        bool inside = Inside(message.LParam);
        SetState(inside, false);
        ReleaseCapture();  // fails only where the capture is gone already
        if (inside) Click();
      }
      return;
    case WM_CAPTURECHANGED:
      if (pressed_) SetState(false, false);
      break;
    case WM_KEYDOWN:
      KeyDown(message);
      return;
    case WM_KEYUP:
      // Released as a system button is: the click comes with the key's release.
      if (message.WParam == VK_SPACE && keyDown_) {
        keyDown_ = false;
        StateChanged();
        if (enabled_) Click();
      }
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      keyDown_ = false;
      StateChanged();
      break;
    case kPostedClick:
      if (enabled_) Click();
      return;
    case WM_GETOBJECT:
      // Other objects (the window's frame, ...) are the system's, and so is
      // the client area where the accessibility library cannot be loaded:
      // the default answer has a reader make the system's own object for it,
      // where an error would leave the reader with nothing.
      if (static_cast<DWORD>(message.LParam) == static_cast<DWORD>(OBJID_CLIENT) &&
          AccessibilityLibraryLoaded()) {
        if (!accessible_) accessible_ = ButtonAccessible::Create(*this);
        message.Result = accessible_->Answer(message.WParam);
        return;
      }
      break;
    case WM_DESTROY:
      DropAccessible();
      break;
  }
  TWinControl::WndProc(message);
}
