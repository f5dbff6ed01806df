#include "app/PopupForm.h"

#include <algorithm>

#include "ui/components/Application.h"
#include "ui/text/CodePage.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

}  // namespace

TFormPopup::TFormPopup(TComponent* owner, TForm* parent) : TForm(owner) {
  BorderStyle = bsSizeable;
  PopupParent = parent;
  SetCaption(Application->Title());
  CppWebBrowser = new TCppWebBrowser(this);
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
  CppWebBrowser->OnClientToHostWindow =
      TWebBrowserClientToHostWindow(this, &TFormPopup::CppWebBrowserClientToHostWindow);
  CppWebBrowser->SetParent(this);

  HWND window = Handle();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Shared icons: the system keeps them, nothing to free.
  SendMessageW(window, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(LoadIconW(instance, L"MAINICON")));
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED)));
  RECT around;
  GetWindowRect(parent->Handle(), &around);
  const int left = (around.left + around.right - kWidth) / 2;
  const int top = (around.top + around.bottom - kHeight) / 2;
  Place(RECT{left, top, left + kWidth, top + kHeight});
  // The control fills the client area, which the frame makes smaller than
  // the window; it follows on WM_SIZE.
  RECT client;
  GetClientRect(window, &client);
  CppWebBrowser->SetBounds(0, 0, client.right, client.bottom);
  // Opened by the engine's window.open, which finds it by this registration.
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

void TFormPopup::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
      if (message.WParam != SIZE_MINIMIZED) {
        CppWebBrowser->SetBounds(0, 0, LOWORD(message.LParam), HIWORD(message.LParam));
      }
      break;
    case WM_CLOSE:
      // Closed for good, by the user or the page: nothing keeps a popup.
      Release();
      message.Result = 0;
      return;
  }
  TForm::WndProc(message);
}

void TFormPopup::CppWebBrowserTitleChange(TObject*, BSTR Text) {
  SetCaption(WideToAnsi(Text ? std::wstring_view(Text, SysStringLen(Text)) : std::wstring_view()));
}

void TFormPopup::CppWebBrowserWindowClosing(TObject*, VARIANT_BOOL, VARIANT_BOOL* Cancel) {
  // Without the engine's question to the user; closed from the queue, since
  // the control is still inside this call.
  *Cancel = VARIANT_TRUE;
  PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TFormPopup::CppWebBrowserWindowSetLeft(TObject*, long Left) {
  Place(RECT{Left, Top(), Left + Width(), Top() + Height()});
}

void TFormPopup::CppWebBrowserWindowSetTop(TObject*, long Top) {
  Place(RECT{Left(), Top, Left() + Width(), Top + Height()});
}

void TFormPopup::CppWebBrowserWindowSetWidth(TObject*, long Width) {
  Place(RECT{Left(), Top(), Left() + Width, Top() + Height()});
}

void TFormPopup::CppWebBrowserWindowSetHeight(TObject*, long Height) {
  Place(RECT{Left(), Top(), Left() + Width(), Top() + Height});
}

void TFormPopup::CppWebBrowserClientToHostWindow(TObject*, long* CX, long* CY) {
  RECT frame{0, 0, *CX, *CY};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
  *CX = frame.right - frame.left;
  *CY = frame.bottom - frame.top;
}
