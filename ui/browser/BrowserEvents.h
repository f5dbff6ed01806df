#pragma once
// What the WebBrowser control tells its host (its DWebBrowserEvents2 calls),
// delivered as calls with the event's own arguments.

#include <windows.h>
#include <oaidl.h>

// The events a host listens to. Called on the UI thread from inside the
// control; none may throw.
class BrowserEvents {
 public:
  // A navigation is about to start, in the control (pDisp is the control) or
  // in one of its frames. Setting *Cancel stops it.
  virtual void BeforeNavigate2(IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
                               VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers,
                               VARIANT_BOOL* Cancel) = 0;
  // A navigation failed: StatusCode holds an HTTP status or a failing result.
  // Setting *Cancel keeps the engine from showing its own error page.
  virtual void NavigateError(IDispatch* pDisp, VARIANT* URL, VARIANT* Frame, VARIANT* StatusCode,
                             VARIANT_BOOL* Cancel) = 0;
  // A navigation has reached its new document, which now loads (its
  // scripts may run before DocumentComplete).
  virtual void NavigateComplete2(IDispatch* pDisp, VARIANT* URL) = 0;
  // A document has finished loading.
  virtual void DocumentComplete(IDispatch* pDisp, VARIANT* URL) = 0;
  // The page asks for a new window. Returning a browser control in *ppDisp
  // has the page open there; setting *Cancel opens none. NewWindow3 tells
  // the address and comes on systems since Windows XP SP2; NewWindow2 on the
  // older ones.
  virtual void NewWindow2(IDispatch** ppDisp, VARIANT_BOOL* Cancel) = 0;
  virtual void NewWindow3(IDispatch** ppDisp, VARIANT_BOOL* Cancel, unsigned long dwFlags,
                          BSTR bstrUrlContext, BSTR bstrUrl) = 0;
  // The document's title.
  virtual void TitleChange(BSTR Text) = 0;
  // The page's script closes its window (window.close). Setting *Cancel
  // keeps the engine from asking the user; the host closes the window.
  virtual void WindowClosing(VARIANT_BOOL IsChildWindow, VARIANT_BOOL* Cancel) = 0;
  // The page places its window (window.open's features, moveTo, resizeTo):
  // the window's place on the screen (Left, Top) and the size of the control
  // in it (Width, Height: the page's area, which the window's frame comes
  // around).
  virtual void WindowSetLeft(long Left) = 0;
  virtual void WindowSetTop(long Top) = 0;
  virtual void WindowSetWidth(long Width) = 0;
  virtual void WindowSetHeight(long Height) = 0;
  // OnVisible: the window is to be shown (a new window, once the engine has
  // placed it) or hidden.
  virtual void VisibleChange(VARIANT_BOOL Shown) = 0;

 protected:
  ~BrowserEvents() = default;
};

// Unpacks one DWebBrowserEvents2 call (IDispatch::Invoke's arguments; DISPPARAMS
// keeps them last first) and makes it on `events`. An event the host does
// not listen to, or one with too few arguments, is left alone.
void InvokeBrowserEvent(BrowserEvents& events, DISPID id, const DISPPARAMS* params);

// The number a VARIANT holds (a status code, a position), or `otherwise`.
long VariantNumber(const VARIANT* value, long otherwise = 0);
