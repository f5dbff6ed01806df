#pragma once
// A window the service's page opens (a sign-in, a payment, a share dialog):
// a captioned, sizeable window of the client's, with its icon, owned by the
// main window, titled by its page, placed where the page asks (else 800 x
// 600 centred on its owner) and always on the screen. Its browser control is
// handed to the engine, which opens the page in it, so that the page that
// opened it keeps it as its window.opener. It stays hidden until the engine
// has placed it and asks to show it, or its first page is there. The page's
// window.close() closes it, as does the user; closed, it leaves the screen
// at once, hears nothing more of its control, and is freed once no call of
// the control's can be on the stack.

#include "ui/controls/CppWebBrowser.h"
#include "ui/components/Form.h"

class TFormPopup : public TForm {
 public:
  // Owned by `owner` (freed with it) and above `parent`'s window.
  TFormPopup(TComponent* owner, TForm* parent);

  TCppWebBrowser* CppWebBrowser;

  // The control, for the engine to open the page in (one reference, the
  // caller's).
  IDispatch* Browser() const;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void CppWebBrowserBeforeNavigate2(TObject* Sender, IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
                                    VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers,
                                    VARIANT_BOOL* Cancel);
  void CppWebBrowserDocumentComplete(TObject* Sender, IDispatch* pDisp, VARIANT* URL);
  void CppWebBrowserVisible(TObject* Sender, VARIANT_BOOL Visible);
  void CppWebBrowserTitleChange(TObject* Sender, BSTR Text);
  void CppWebBrowserWindowClosing(TObject* Sender, VARIANT_BOOL IsChildWindow,
                                  VARIANT_BOOL* Cancel);
  void CppWebBrowserWindowSetLeft(TObject* Sender, long Left);
  void CppWebBrowserWindowSetTop(TObject* Sender, long Top);
  void CppWebBrowserWindowSetWidth(TObject* Sender, long Width);
  void CppWebBrowserWindowSetHeight(TObject* Sender, long Height);
  // The first time the window is asked for, it shows.
  void ShowOnce();
  // Closed for good: off the screen now, freed later (Release).
  void CloseForGood();
  // The window's outer size around a page area of that size.
  SIZE FrameAround(long width, long height);
  // The bounds the page's next ask changes: until the window shows, all it
  // has asked for so far (so that an early ask that the screen's edge held
  // back does not hold back a later one); once shown, where the window is.
  RECT Asked() const;
  // The page asks for `bounds`: the window goes as near as the screen lets it.
  void Ask(const RECT& bounds);
  // Moves the window, kept wholly on the work area of its monitor.
  void Place(RECT bounds);

  RECT asked_{};
  bool shown_ = false;
  bool closed_ = false;
  bool navigated_ = false;  // its first navigation has come
};
