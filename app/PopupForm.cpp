#include "app/PopupForm.h"

#include <algorithm>

#include "app/Addresses.h"
#include "ui/components/Application.h"
#include "ui/text/CodePage.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// The work area of the window's monitor; the primary screen's whole
// rectangle when it cannot be read.
RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return monitor.rcWork;
}

}  // namespace

TFormPopup::TFormPopup(TComponent* owner, TForm* parent) : TForm(owner) {
  BorderStyle = bsSizeable;
  PopupParent = parent;
  SetCaption(Application->Title());
  CppWebBrowser = new TCppWebBrowser(this);
  CppWebBrowser->OnBeforeNavigate2 =
      TWebBrowserBeforeNavigate2(this, &TFormPopup::CppWebBrowserBeforeNavigate2);
  CppWebBrowser->OnDocumentComplete =
      TWebBrowserDocumentComplete(this, &TFormPopup::CppWebBrowserDocumentComplete);
  CppWebBrowser->OnVisible = TWebBrowserOnVisible(this, &TFormPopup::CppWebBrowserVisible);
  CppWebBrowser->OnTitleChange =
      TWebBrowserTitleChange(this, &TFormPopup::CppWebBrowserTitleChange);
  CppWebBrowser->OnWindowClosing =
      TWebBrowserWindowClosing(this, &TFormPopup::CppWebBrowserWindowClosing);
  CppWebBrowser->OnWindowSetLeft =
      TWebBrowserWindowSetBound(this, &TFormPopup::CppWebBrowserWindowSetLeft);
  CppWebBrowser->OnWindowSetTop =
      TWebBrowserWindowSetBound(this, &TFormPopup::CppWebBrowserWindowSetTop);
  CppWebBrowser->OnWindowSetWidth =
      TWebBrowserWindowSetBound(this, &TFormPopup::CppWebBrowserWindowSetWidth);
  CppWebBrowser->OnWindowSetHeight =
      TWebBrowserWindowSetBound(this, &TFormPopup::CppWebBrowserWindowSetHeight);
  // ClientToHostWindow is left unanswered: it asks the host to add its own
  // bars (a toolbar, an address bar) around the control, and there are none.
  CppWebBrowser->SetParent(this);

  HWND window = Handle();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Shared icons: the system keeps them, nothing to free. (WM_SETICON
  // answers with the icon it had; one that cannot be loaded is none, and
  // the window has the system's.)
  SendMessageW(window, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(LoadIconW(instance, L"MAINICON")));
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED)));
  RECT around{};
  // Centred on the parent, or, without its bounds, near the screen's corner
  // (the screen holds it all the same).
  GetWindowRect(parent->Handle(), &around);
  const int left = (around.left + around.right - kWidth) / 2;
  const int top = (around.top + around.bottom - kHeight) / 2;
  Ask(RECT{left, top, left + kWidth, top + kHeight});
  // The control fills the client area, which the frame makes smaller than
  // the window; it follows on WM_SIZE.
  RECT client{};
  GetClientRect(window, &client);  // the window exists: cannot fail
  CppWebBrowser->SetBounds(0, 0, client.right, client.bottom);
  // Opened by the engine's window.open, which finds it by this registration
  // when the page names its window. A control that refuses still takes the
  // page handed to it through NewWindow's ppDisp: its result does not stop
  // the window.
  if (IWebBrowser2* browser = CppWebBrowser->ControlInterface()) {
    browser->put_RegisterAsBrowser(VARIANT_TRUE);
  }
}

IDispatch* TFormPopup::Browser() const {
  IDispatch* dispatch = nullptr;
  if (IWebBrowser2* browser = CppWebBrowser->ControlInterface()) {
    browser->QueryInterface(IID_PPV_ARGS(&dispatch));
  }
  return dispatch;
}

void TFormPopup::Place(RECT bounds) {
  const RECT work = WorkArea(Handle());
  const int width = std::min(bounds.right - bounds.left, work.right - work.left);
  const int height = std::min(bounds.bottom - bounds.top, work.bottom - work.top);
  const int left = std::clamp(bounds.left, work.left, work.right - width);
  const int top = std::clamp(bounds.top, work.top, work.bottom - height);
  SetBounds(left, top, width, height);
}

SIZE TFormPopup::FrameAround(long width, long height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void TFormPopup::ShowOnce() {
  if (shown_ || closed_) return;
  shown_ = true;
  Show();
}

void TFormPopup::CloseForGood() {
  if (closed_) return;
  closed_ = true;
  CppWebBrowser->StopListening();
  Release();
}

void TFormPopup::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
      if (message.WParam != SIZE_MINIMIZED) {
        CppWebBrowser->SetBounds(0, 0, LOWORD(message.LParam), HIWORD(message.LParam));
      }
      break;
    case WM_CLOSE:
      // Closed for good by the user: nothing keeps a popup.
      CloseForGood();
      message.Result = 0;
      return;
  }
  TForm::WndProc(message);
}

void TFormPopup::CppWebBrowserBeforeNavigate2(TObject*, IDispatch* pDisp, VARIANT* URL, VARIANT*,
                                              VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL* Cancel) {
  if (!CppWebBrowser->IsControl(pDisp)) return;
  const bool first = !navigated_;
  navigated_ = true;
  const wchar_t* url = URL && URL->vt == VT_BSTR ? URL->bstrVal : nullptr;
  if (!KeepFromEngine(NavigationAction(url), url)) return;
  *Cancel = VARIANT_TRUE;
  // A window opened for that address alone (where the engine tells no
  // address before the window is made) has nothing to show.
  if (first) CloseForGood();
}

void TFormPopup::CppWebBrowserDocumentComplete(TObject*, IDispatch* pDisp, VARIANT*) {
  if (CppWebBrowser->IsControl(pDisp)) ShowOnce();
}

void TFormPopup::CppWebBrowserVisible(TObject*, VARIANT_BOOL Visible) {
  // A window the engine would hide again would be lost to the user: nothing
  // on the taskbar brings it back. Only the engine's first call counts.
  if (Visible) ShowOnce();
}

void TFormPopup::CppWebBrowserTitleChange(TObject*, BSTR Text) {
  SetCaption(WideToAnsi(Text ? std::wstring_view(Text, SysStringLen(Text)) : std::wstring_view()));
}

void TFormPopup::CppWebBrowserWindowClosing(TObject*, VARIANT_BOOL, VARIANT_BOOL* Cancel) {
  // Without the engine's question to the user. The control is inside this
  // call: the window only leaves the screen now, and is freed later.
  *Cancel = VARIANT_TRUE;
  CloseForGood();
}

// The page's window.open features, moveTo and resizeTo. Left and Top place
// the window; Width and Height are the control's, the page's area, which the
// window's frame comes around.
void TFormPopup::CppWebBrowserWindowSetLeft(TObject*, long Left) {
  RECT bounds = Asked();
  OffsetRect(&bounds, Left - bounds.left, 0);
  Ask(bounds);
}

void TFormPopup::CppWebBrowserWindowSetTop(TObject*, long Top) {
  RECT bounds = Asked();
  OffsetRect(&bounds, 0, Top - bounds.top);
  Ask(bounds);
}

void TFormPopup::CppWebBrowserWindowSetWidth(TObject*, long Width) {
  RECT bounds = Asked();
  bounds.right = bounds.left + FrameAround(Width, 0).cx;
  Ask(bounds);
}

void TFormPopup::CppWebBrowserWindowSetHeight(TObject*, long Height) {
  RECT bounds = Asked();
  bounds.bottom = bounds.top + FrameAround(0, Height).cy;
  Ask(bounds);
}

RECT TFormPopup::Asked() const {
  if (shown_) return RECT{Left(), Top(), Left() + Width(), Top() + Height()};
  return asked_;
}

void TFormPopup::Ask(const RECT& bounds) {
  asked_ = bounds;
  Place(bounds);
}
