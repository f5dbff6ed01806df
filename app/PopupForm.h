#pragma once
// A window the service's page opens (a sign-in, a payment, a share dialog):
// a captioned, sizeable window of the client's, with its icon, owned by the
// main window, titled by its page, placed where the page asks (else 800 x
// 600 centred on its owner) and always on the screen. Its browser control is
// handed to the engine, which opens the page in it, so that the page that
// opened it keeps it as its window.opener. The page's window.close() closes
// it, as does the user.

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
  void CppWebBrowserTitleChange(TObject* Sender, BSTR Text);
  void CppWebBrowserWindowClosing(TObject* Sender, VARIANT_BOOL IsChildWindow,
                                  VARIANT_BOOL* Cancel);
  void CppWebBrowserWindowSetLeft(TObject* Sender, long Left);
  void CppWebBrowserWindowSetTop(TObject* Sender, long Top);
  void CppWebBrowserWindowSetWidth(TObject* Sender, long Width);
  void CppWebBrowserWindowSetHeight(TObject* Sender, long Height);
  void CppWebBrowserClientToHostWindow(TObject* Sender, long* CX, long* CY);
  // Moves the window, kept wholly on the work area of its monitor.
  void Place(RECT bounds);
};
