/*
 * Wraps the system WebBrowser control in a windowed control. Once the window exists, HandleCreated
 * has the host make the control inside it, and WndProc keeps it sized to that window. Navigate and
 * PreTranslateMessage pass straight through to the host. The host's event calls come back through
 * the event methods, and each of them hands its arguments to the matching On handler through Fire,
 * so that no exception from a handler gets back into the control.
 */
#include "ui/CppWebBrowser.h"

#include "ui/Application.h"
#include "ui/Exception.h"

void TCppWebBrowser::HandleCreated() {
  // `this` becomes the listener of the control's events, so from here on the control calls the
  // event methods below.
  HRESULT result = host_.Create(Handle(), this);
  if (FAILED(result)) throw Exception(ResultText("Cannot create the web browser control", result));
}

HRESULT TCppWebBrowser::Navigate(const wchar_t* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                                 VARIANT* PostData, VARIANT* Headers) {
  // Asking for the handle makes the window if there is none yet, which runs HandleCreated and so
  // makes the control; otherwise the host would have no browser to navigate.
  Handle();
  return host_.Navigate(URL, Flags, TargetFrameName, PostData, Headers);
}

void TCppWebBrowser::WndProc(TMessage& message) {
  // The low word is the client width and the high word the height: 0x01E00280 resizes the control
  // to 640 by 480.
  if (message.Msg == WM_SIZE) host_.Resize(LOWORD(message.LParam), HIWORD(message.LParam));
  // The control paints everything; nothing of ours may show through.
  if (message.Msg == WM_PAINT) {
    // Begin and end painting validate the update area; without them the window would keep
    // receiving WM_PAINT.
    PAINTSTRUCT paint;
    BeginPaint(Handle(), &paint);
    EndPaint(Handle(), &paint);
    return;
  }
  TWinControl::WndProc(message);
}

// True only for a key message that the control's active object took as a shortcut.
bool TCppWebBrowser::PreTranslateMessage(MSG& msg) { return host_.TranslateAccelerator(&msg); }

template <class Event, class... Args>
void TCppWebBrowser::Fire(const Event& event, Args... args) {
  try {
    // The handler gets the control first, then the event's arguments as received, so it answers
    // through pointers such as Cancel.
    event(this, args...);
  } catch (...) {
    // An exception from a handler goes to the application's handler instead of unwinding into the
    // control.
    Application->HandleException(this);
  }
}

void TCppWebBrowser::BeforeNavigate2(IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
                                     VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers,
                                     VARIANT_BOOL* Cancel) {
  Fire(OnBeforeNavigate2, pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel);
}

void TCppWebBrowser::NavigateError(IDispatch* pDisp, VARIANT* URL, VARIANT* Frame,
                                   VARIANT* StatusCode, VARIANT_BOOL* Cancel) {
  Fire(OnNavigateError, pDisp, URL, Frame, StatusCode, Cancel);
}

void TCppWebBrowser::DocumentComplete(IDispatch* pDisp, VARIANT* URL) {
  Fire(OnDocumentComplete, pDisp, URL);
}

void TCppWebBrowser::NewWindow2(IDispatch** ppDisp, VARIANT_BOOL* Cancel) {
  Fire(OnNewWindow2, ppDisp, Cancel);
}

void TCppWebBrowser::NewWindow3(IDispatch** ppDisp, VARIANT_BOOL* Cancel, unsigned long dwFlags,
                                BSTR bstrUrlContext, BSTR bstrUrl) {
  Fire(OnNewWindow3, ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl);
}

void TCppWebBrowser::TitleChange(BSTR Text) { Fire(OnTitleChange, Text); }

void TCppWebBrowser::WindowClosing(VARIANT_BOOL IsChildWindow, VARIANT_BOOL* Cancel) {
  Fire(OnWindowClosing, IsChildWindow, Cancel);
}

void TCppWebBrowser::WindowSetLeft(long Left) { Fire(OnWindowSetLeft, Left); }
void TCppWebBrowser::WindowSetTop(long Top) { Fire(OnWindowSetTop, Top); }
void TCppWebBrowser::WindowSetWidth(long Width) { Fire(OnWindowSetWidth, Width); }
void TCppWebBrowser::WindowSetHeight(long Height) { Fire(OnWindowSetHeight, Height); }

void TCppWebBrowser::ClientToHostWindow(long* CX, long* CY) { Fire(OnClientToHostWindow, CX, CY); }
