#pragma once
// The browser control: a windowed control holding the system WebBrowser
// control, sized to its bounds. The system's control (its engine's libraries
// are large, and slow to read from disk) is made on first need: once the
// form has first been painted, or when asked for before that; a navigation
// asked for earlier waits for it. The engine's libraries load beside that
// first paint (ReadEngineAhead). Until then the area shows the colour the
// control first paints, so that nothing flashes when it comes. It publishes
// the control's events; an event's pDisp tells the control itself
// (IsControl) from one of its frames.

#include <memory>

#include "ui/browser/BrowserHost.h"
#include "ui/components/WinControl.h"

using TWebBrowserBeforeNavigate2 =
    TMethod<TObject*, IDispatch*, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*>;
using TWebBrowserNavigateError =
    TMethod<TObject*, IDispatch*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*>;
using TWebBrowserNavigateComplete2 = TMethod<TObject*, IDispatch*, VARIANT*>;
using TWebBrowserDocumentComplete = TMethod<TObject*, IDispatch*, VARIANT*>;
using TWebBrowserNewWindow2 = TMethod<TObject*, IDispatch**, VARIANT_BOOL*>;
using TWebBrowserNewWindow3 =
    TMethod<TObject*, IDispatch**, VARIANT_BOOL*, unsigned long, BSTR, BSTR>;
using TWebBrowserTitleChange = TMethod<TObject*, BSTR>;
using TWebBrowserWindowClosing = TMethod<TObject*, VARIANT_BOOL, VARIANT_BOOL*>;
// WindowSetLeft, WindowSetTop, WindowSetWidth, WindowSetHeight: the value.
using TWebBrowserWindowSetBound = TMethod<TObject*, long>;
using TWebBrowserOnVisible = TMethod<TObject*, VARIANT_BOOL>;
// A navigation kept for the control that the control refused when it came:
// what its Navigate returned.
using TWebBrowserNavigateRefused = TMethod<TObject*, HRESULT>;

class TCppWebBrowser : public TWinControl, private BrowserEvents {
 public:
  explicit TCppWebBrowser(TComponent* owner);

  ~TCppWebBrowser() override;

  // Hands the URL and the optional arguments to the control's navigate; kept
  // for the control when it does not exist yet (the result is then S_OK, and
  // a refusal by the control, when it comes, goes to OnNavigateRefused).
  [[nodiscard]] HRESULT Navigate(const wchar_t* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                                 VARIANT* PostData, VARIANT* Headers);
  // The system's control, made now if it is not there yet.
  IWebBrowser2* ControlInterface();
  // Stops the navigation under way (IWebBrowser2::Stop), or drops the one
  // kept for a control not made yet.
  void Stop();
  bool IsControl(IDispatch* pDisp) const { return host_.IsControl(pDisp); }
  // What the page finds as window.external (the site's GetExternal); none
  // by default. Kept for a control made later.
  void SetExternal(IDispatch* external) { host_.SetExternal(external); }
  // From now on no event of the control's reaches this wrapper's listeners:
  // for a window that is closed, and stays only until it can be freed.
  void StopListening() { host_.StopListening(); }

  TWebBrowserBeforeNavigate2 OnBeforeNavigate2;
  TWebBrowserNavigateError OnNavigateError;
  TWebBrowserNavigateComplete2 OnNavigateComplete2;
  TWebBrowserDocumentComplete OnDocumentComplete;
  TWebBrowserNewWindow2 OnNewWindow2;
  TWebBrowserNewWindow3 OnNewWindow3;
  TWebBrowserTitleChange OnTitleChange;
  TWebBrowserWindowClosing OnWindowClosing;
  TWebBrowserWindowSetBound OnWindowSetLeft, OnWindowSetTop, OnWindowSetWidth, OnWindowSetHeight;
  TWebBrowserOnVisible OnVisible;
  TWebBrowserNavigateRefused OnNavigateRefused;

 protected:
  void FormShowing() override;
  void FormShown() override;
  void WndProc(TMessage& message) override;
  bool PreTranslateMessage(MSG& msg) override;

 private:
  // BrowserEvents: each handler runs as a message handler would; what it
  // throws goes to the application's exception display, never into the
  // control.
  void BeforeNavigate2(IDispatch* pDisp, VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                       VARIANT* PostData, VARIANT* Headers, VARIANT_BOOL* Cancel) override;
  void NavigateError(IDispatch* pDisp, VARIANT* URL, VARIANT* Frame, VARIANT* StatusCode,
                     VARIANT_BOOL* Cancel) override;
  void NavigateComplete2(IDispatch* pDisp, VARIANT* URL) override;
  void DocumentComplete(IDispatch* pDisp, VARIANT* URL) override;
  void NewWindow2(IDispatch** ppDisp, VARIANT_BOOL* Cancel) override;
  void NewWindow3(IDispatch** ppDisp, VARIANT_BOOL* Cancel, unsigned long dwFlags,
                  BSTR bstrUrlContext, BSTR bstrUrl) override;
  void TitleChange(BSTR Text) override;
  void WindowClosing(VARIANT_BOOL IsChildWindow, VARIANT_BOOL* Cancel) override;
  void WindowSetLeft(long Left) override;
  void WindowSetTop(long Top) override;
  void WindowSetWidth(long Width) override;
  void WindowSetHeight(long Height) override;
  void VisibleChange(VARIANT_BOOL Shown) override;
  template <class Event, class... Args>
  void Fire(const Event& event, Args... args);
  // Makes the system's control and hands it the navigation that waits for
  // it; throws Exception with the failing result when it cannot be made.
  void CreateControl();

  BrowserHost host_;
  // A navigation asked for before the control existed: its URL and its four
  // optional arguments, as given.
  struct TPendingNavigation;
  std::unique_ptr<TPendingNavigation> pending_;
};
