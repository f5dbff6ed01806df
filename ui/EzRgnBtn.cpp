#include "ui/EzRgnBtn.h"

#include <windowsx.h>

#include "ui/AccessibilityLibrary.h"
#include "ui/ButtonAccessible.h"

namespace {

// Posted to the button's own window by PostClick.
constexpr UINT kPostedClick = WM_USER + 0x100;

}  // namespace

TEzRgnBtn::TEzRgnBtn(TComponent* owner) : TWinControl(owner) {}

// The window outlives this part of the control (TWinControl destroys it), so
// its WM_DESTROY no longer reaches the button: the object is detached here.
TEzRgnBtn::~TEzRgnBtn() { DropAccessible(); }

void TEzRgnBtn::DropAccessible() {
  if (accessible_) accessible_->Detach();
  accessible_.reset();
}

bool TEzRgnBtn::PostClick() {
  return HandleAllocated() && PostMessageW(Handle(), kPostedClick, 0, 0) != FALSE;
}

const TPicture& TEzRgnBtn::ShownPicture() const {
  const TPicture* shown = &PicIdle;
  if (!enabled_) {
    shown = &PicDsbld;
  } else if (pressed_ && hover_) {
    shown = &PicDown;
  } else if (hover_ && !pressed_) {
    shown = &PicUp;
  }
  return shown->Empty() ? PicIdle : *shown;
}

void TEzRgnBtn::SetBounds(int left, int top, int width, int height) {
  const TPicture& shown = ShownPicture();
  if (!shown.Empty()) {
    width = shown.Width();
    height = shown.Height();
  }
  TWinControl::SetBounds(left, top, width, height);
}

void TEzRgnBtn::PicturesChanged() {
  // The size follows the picture at once, so that whoever lays the button out
  // sees its real width.
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TEzRgnBtn::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled_) SetState(false, false);
  PicturesChanged();
}

void TEzRgnBtn::SetState(bool hover, bool pressed) {
  if (hover == hover_ && pressed == pressed_) return;
  hover_ = hover;
  pressed_ = pressed;
  PicturesChanged();
}

bool TEzRgnBtn::Inside(LPARAM point) const {
  int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void TEzRgnBtn::WndProc(TMessage& message) {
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
        SetCapture(Handle());
        SetState(true, true);
      }
      return;
    case WM_LBUTTONDBLCLK:
      return;  // the second press of a double-click: one click is enough
    case WM_LBUTTONUP:
      if (pressed_) {
        bool inside = Inside(message.LParam);
        SetState(inside, false);
        ReleaseCapture();
        if (inside) Click();
      }
      return;
    case WM_CAPTURECHANGED:
      if (pressed_) SetState(false, false);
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

void TEzRgnBtn::PaintWindow(HDC dc) {
  const TPicture& shown = ShownPicture();
  if (shown.Empty()) {
    TWinControl::PaintWindow(dc);
    return;
  }
  RECT dest{0, 0, shown.Width(), shown.Height()};
  shown.Draw(dc, dest);
}
