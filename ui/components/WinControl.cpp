#include "ui/components/WinControl.h"

#include <algorithm>
#include <iterator>

#include "ui/components/Application.h"
#include "ui/text/CodePage.h"
#include "ui/text/Exception.h"
#include "ui/win/Scoped.h"

namespace {

const wchar_t kWindowClass[] = L"RadioWinControl";

// Registers the layer's window class once; throws when the system refuses.
void RegisterWindowClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Double-clicks are messages of their own: a title bar can tell them apart,
  // and a button can ignore the second press.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  if (!registered) throw Exception(ResultText("Cannot register a window class", GetLastError()));
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  WindowProc = TWndMethod(this, &TWinControl::WndProc);
}

TWinControl::~TWinControl() {
  // The components this control owns go first, while the windows they live in
  // still exist.
  DestroyComponents();
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  if (window_) {
    if (Application) Application->RemoveHint(window_.get());
    // From here on the window's messages no longer reach this object (the
    // call fails only for a window that is gone, whose messages are too).
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    window_.reset();
  }
}

HWND TWinControl::Handle() {
  if (!window_) CreateHandle();
  return window_.get();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0);
  params.ExStyle = 0;
  params.WndParent = nullptr;
}

void TWinControl::CreateHandle() {
  HWND parentWindow = nullptr;
  if (Parent()) {
    parentWindow = Parent()->Handle();
    if (window_) return;  // the parent's creation made this window too
  }
  TCreateParams params{};
  CreateParams(params);
  if (parentWindow) params.WndParent = parentWindow;
  RegisterWindowClass(&TWinControl::MainWndProc);
  // The control takes its window at WM_NCCREATE (MainWndProc), so that its
  // handlers have it during the creation's own messages; what comes back is
  // that same window, or none when the creation failed (the system has
  // then destroyed what it made, and the control holds nothing).
  const HWND created = CreateWindowExW(
      params.ExStyle, kWindowClass, AnsiToWide(params.Caption).c_str(), params.Style, Left(), Top(),
      Width(), Height(), params.WndParent, nullptr, GetModuleHandleW(nullptr), this);
  if (!created) throw Exception(ResultText("Cannot create a window", GetLastError()));
  // Later siblings lie above earlier ones; refused, the order is the
  // creation's, which is the same but for a reparented window.
  if (parentWindow)
    SetWindowPos(window_.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  HandleCreated();
  UpdateHintTool();
  for (TControl* child : controls_) {
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) windowed->Handle();
  }
}

LRESULT CALLBACK TWinControl::MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* created =
        static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->window_.reset(window);
    // The window's own data: set on a window that exists, it cannot fail.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!control) return DefWindowProcW(window, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  // No exception may cross the system's frames: it is shown, and the loop goes on.
  try {
    control->WindowProc(message);
  } catch (...) {
    Application->HandleException(control);
  }
  if (msg == WM_NCDESTROY) {
    // The window's last message: the control no longer has one (the window
    // still exists here, so the call cannot fail).
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    control->window_.release();  // the system has destroyed it
  }
  return message.Result;
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WindowProc(message);
  return message.Result;
}

void TWinControl::DefaultHandler(TMessage& message) {
  message.Result = DefWindowProcW(window_.get(), message.Msg, message.WParam, message.LParam);
}

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
      WindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(message.LParam));
      break;
    case WM_SIZE:
      AlignControls();
      break;
    case WM_ERASEBKGND:
      message.Result = 1;  // WM_PAINT fills everything
      return;
    case WM_PAINT:
      PaintBuffered();
      return;
    case WM_NCCALCSIZE:
      if (borderWidth_ > 0) {
        DefaultHandler(message);
        RECT& client = reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0];
        InflateRect(&client, -borderWidth_, -borderWidth_);
        return;
      }
      break;
    case WM_NCPAINT:
      if (borderWidth_ > 0) {
        PaintBorder();
        return;
      }
      break;
  }
  DefaultHandler(message);
}

void TWinControl::WindowPosChanged(const WINDOWPOS& pos) {
  int left = (pos.flags & SWP_NOMOVE) ? Left() : pos.x;
  int top = (pos.flags & SWP_NOMOVE) ? Top() : pos.y;
  int width = (pos.flags & SWP_NOSIZE) ? Width() : pos.cx;
  int height = (pos.flags & SWP_NOSIZE) ? Height() : pos.cy;
  // A minimized top-level window reports its icon's place: not its bounds.
  if (IsIconic(window_.get())) return;
  StoreBounds(left, top, width, height);
}

void TWinControl::PaintBuffered() {
  ScopedPaint paint(window_.get());
  RECT client{};
  // Nothing to paint into without a DC or an area.
  if (!paint.get() || !GetClientRect(window_.get(), &client) || client.right <= 0 ||
      client.bottom <= 0) {
    return;
  }
  // Without the buffer, painted straight onto the window: it may flicker,
  // but it shows.
  ScopedDC buffer(CreateCompatibleDC(paint.get()));
  UniqueGdi<HBITMAP> bitmap(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
  if (!buffer || !bitmap) {
    PaintWindow(paint.get());
    return;
  }
  ScopedSelect selected(buffer.get(), bitmap.get());
  PaintWindow(buffer.get());
  // A copy that fails leaves the old picture until the next paint.
  BitBlt(paint.get(), 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
}

// Drawing calls here and in every PaintWindow and Paint: one that fails
// leaves its part unpainted until the next paint, and there is nothing to
// undo, so their results are not looked at.
void TWinControl::PaintWindow(HDC dc) {
  RECT client{0, 0, ClientWidth(), ClientHeight()};
  UniqueGdi<HBRUSH> background(CreateSolidBrush(ColorToRGB(color_)));
  FillRect(dc, &client, background.get());
  for (TControl* child : controls_) {
    if (dynamic_cast<TWinControl*>(child) || !child->Visible()) continue;
    ScopedSaveDC saved(dc);
    IntersectClipRect(dc, child->Left(), child->Top(), child->Left() + child->Width(),
                      child->Top() + child->Height());
    child->Paint(dc);
  }
}

void TWinControl::PaintBorder() {
  ScopedWindowDC windowDC(window_.get());
  HDC dc = windowDC.get();
  RECT window{};
  if (!dc || !GetWindowRect(window_.get(), &window)) return;  // no border to paint now
  OffsetRect(&window, -window.left, -window.top);
  ExcludeClipRect(dc, borderWidth_, borderWidth_, window.right - borderWidth_,
                  window.bottom - borderWidth_);
  UniqueGdi<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color_)));
  FillRect(dc, &window, brush.get());
}

void TWinControl::SetColor(TColor color) {
  color_ = color;
  if (window_) {
    Invalidate();
    if (borderWidth_ > 0) PaintBorder();
  }
}

void TWinControl::SetBorderWidth(int width) {
  int clientWidth = ClientWidth(), clientHeight = ClientHeight();
  borderWidth_ = width;
  // The client area keeps its size; the window grows around it.
  SetBounds(Left(), Top(), clientWidth + 2 * width, clientHeight + 2 * width);
  if (window_) {
    SetWindowPos(window_.get(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  TControl::SetParent(parent);
  if (!window_) {
    if (parent && parent->HandleAllocated()) CreateHandle();
    return;
  }
  // Refused only for a window that is gone (this may run in a destructor,
  // where nothing may throw).
  ::SetParent(window_.get(), parent ? parent->Handle() : nullptr);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (window_) {
    // Refused, the window keeps its bounds and WM_WINDOWPOSCHANGED does not
    // come: the control's own bounds follow the window's again at the next.
    SetWindowPos(window_.get(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (resized) {
    AlignControls();
  }
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  // ShowWindow gives the window's last state, not a failure.
  if (window_) ShowWindow(window_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::Invalidate() {
  // Fails only for a window that is gone, which shows nothing.
  if (window_) InvalidateRect(window_.get(), nullptr, FALSE);
}

void TWinControl::AlignControls() {
  if (aligning_) return;
  aligning_ = true;
  RECT space{0, 0, ClientWidth(), ClientHeight()};
  for (TControl* child : controls_) {
    if (child->Align() != alTop) continue;
    child->SetBounds(space.left, space.top, space.right - space.left, child->Height());
    space.top += child->Height();
  }
  for (TControl* child : controls_) {
    if (child->Align() != alClient) continue;
    child->SetBounds(space.left, space.top, space.right - space.left,
                     std::max(0L, space.bottom - space.top));
  }
  aligning_ = false;
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (control->Align() != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TWinControl::NotifyFormShowing() { Notify(&TWinControl::FormShowing); }

void TWinControl::NotifyFormShown() { Notify(&TWinControl::FormShown); }

void TWinControl::Notify(void (TWinControl::*notice)()) {
  (this->*notice)();
  for (TControl* child : controls_) {
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) windowed->Notify(notice);
  }
}

void TWinControl::HintChanged() { UpdateHintTool(); }

void TWinControl::UpdateHintTool() {
  if (!window_ || !Application) return;
  if (ShowHint() && !Hint().IsEmpty()) {
    Application->AddHint(window_.get(), Hint());
  } else {
    Application->RemoveHint(window_.get());
  }
}

TWinControl* TWinControl::FromHandle(HWND window) {
  wchar_t className[std::size(kWindowClass) + 1] = {};
  if (!window || !GetClassNameW(window, className, std::size(className))) return nullptr;
  if (lstrcmpW(className, kWindowClass) != 0) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool TWinControl::PreTranslate(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  for (HWND window = msg.hwnd; window; window = GetParent(window)) {
    if (TWinControl* control = FromHandle(window)) {
      if (control->PreTranslateMessage(msg)) return true;
    }
  }
  return false;
}
