#include "ui/controls/CppWebBrowser.h"

#include <array>
#include <string>

#include "ui/browser/EngineReadAhead.h"
#include "ui/components/Application.h"
#include "ui/text/Exception.h"
#include "ui/win/Scoped.h"

struct TCppWebBrowser::TPendingNavigation {
  std::wstring url;
  VARIANT arguments[4];
  // Each argument's copy, let go with the navigation (declared after what
  // they clear, so that they go first).
  ClearedVariant copies[4];

  TPendingNavigation(const wchar_t* given, const std::array<VARIANT*, 4>& optional) : url(given) {
    for (int i = 0; i < 4; ++i) {
      VariantInit(&arguments[i]);
      if (optional[i] && SUCCEEDED(VariantCopy(&arguments[i], optional[i]))) {
        copies[i].reset(&arguments[i]);
      } else {
        arguments[i] = EmptyParam();
      }
    }
  }
  TPendingNavigation(const TPendingNavigation&) = delete;
  TPendingNavigation& operator=(const TPendingNavigation&) = delete;
};

TCppWebBrowser::TCppWebBrowser(TComponent* owner) : TWinControl(owner) {}

TCppWebBrowser::~TCppWebBrowser() = default;

void TCppWebBrowser::CreateControl() {
  if (host_.Browser()) return;
  HRESULT result = host_.Create(Handle(), this);
  if (FAILED(result)) throw Exception(ResultText("Cannot create the web browser control", result));
  if (std::unique_ptr<TPendingNavigation> pending = std::move(pending_)) {
    VARIANT* a = pending->arguments;
    HRESULT navigated = host_.Navigate(pending->url.c_str(), &a[0], &a[1], &a[2], &a[3]);
    // The caller was told S_OK when it asked: the refusal is news to it.
    if (FAILED(navigated)) Fire(OnNavigateRefused, navigated);
  }
}

// The engine loads while the frame is painted; the control is made once it
// has been. (Started any earlier, the load holds up the frame's own.)
void TCppWebBrowser::FormShowing() { ReadEngineAhead(); }

void TCppWebBrowser::FormShown() { CreateControl(); }

IWebBrowser2* TCppWebBrowser::ControlInterface() {
  CreateControl();
  return host_.Browser();
}

void TCppWebBrowser::Stop() {
  pending_.reset();
  // A control that cannot stop goes on with its navigation: whatever it
  // reports of it later is its own.
  if (IWebBrowser2* browser = host_.Browser()) browser->Stop();
}

HRESULT TCppWebBrowser::Navigate(const wchar_t* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                                 VARIANT* PostData, VARIANT* Headers) {
  if (host_.Browser()) return host_.Navigate(URL, Flags, TargetFrameName, PostData, Headers);
  if (!URL) return E_POINTER;
  // The latest one counts, as it would with the control there.
  pending_ = std::make_unique<TPendingNavigation>(
      URL, std::array<VARIANT*, 4>{Flags, TargetFrameName, PostData, Headers});
  return S_OK;
}

void TCppWebBrowser::WndProc(TMessage& message) {
  if (message.Msg == WM_SIZE) host_.Resize(LOWORD(message.LParam), HIWORD(message.LParam));
  if (message.Msg == WM_PAINT) {
    ScopedPaint paint(Handle());
    // The control paints everything once it is there; nothing of ours may
    // show through. Before, the area has the colour it first paints (a
    // fill that fails leaves it to the next paint).
    if (!host_.Browser() && paint.get()) {
      FillRect(paint.get(), &paint.Area(), GetSysColorBrush(COLOR_WINDOW));
    }
    return;
  }
  TWinControl::WndProc(message);
}

bool TCppWebBrowser::PreTranslateMessage(MSG& msg) { return host_.TranslateAccelerator(&msg); }

template <class Event, class... Args>
void TCppWebBrowser::Fire(const Event& event, Args... args) {
  try {
    event(this, args...);
  } catch (...) {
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

void TCppWebBrowser::NavigateComplete2(IDispatch* pDisp, VARIANT* URL) {
  Fire(OnNavigateComplete2, pDisp, URL);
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

void TCppWebBrowser::VisibleChange(VARIANT_BOOL Shown) { Fire(OnVisible, Shown); }
