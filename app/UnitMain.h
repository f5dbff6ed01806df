#pragma once
// The main window: a borderless, dark frame around the service's web page,
// with a title bar that drags it and two title buttons (minimize, close).

#include "app/OfflineScreen.h"
#include "app/StartPageAttempts.h"
#include "nocaption/NoCaptionForm.h"
#include "ui/controls/CppWebBrowser.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/components/Form.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/Panel.h"

class TFormMain : public TForm {
 public:  // bound by name from the form definition (UnitMain.form)
  TPanel* PanelTitle;
  TImage* Image1;
  TLabel* Label9;
  TEzRgnBtn* EzRgnBtnMin;
  TEzRgnBtn* EzRgnBtnClose;
  TCppWebBrowser* CppWebBrowser;
  TImage* Image2;
  void FormDestroy(TObject* Sender);

 private:
  TNoCaptionForm* FNoCaption = nullptr;
  // Over the body while the start page cannot be had; made at the first
  // failure and hidden once the page is there.
  TOfflineScreen* FOfflineScreen = nullptr;
  StartPageAttempts FAttempts;
  int FFailures = 0;         // failed attempts in a row
  bool FRequesting = false;  // inside the client's own navigate call

 public:
  explicit TFormMain(TComponent* Owner);

  // The constructor's steps, in their order, each with its name.
  using TConstructionStep = void (TFormMain::*)();
  struct TNamedStep {
    const char* Name;
    TConstructionStep Run;
  };
  static const TNamedStep ConstructionSteps[4];

 protected:
  // Hands each construction step to `run`, which runs it (the benchmark's
  // profile times them one by one).
  using TStepRunner = void (*)(TFormMain& form, const TNamedStep& step);
  TFormMain(TComponent* Owner, TStepRunner run);

  void WndProc(TMessage& message) override;

 private:
  void ReadDefinition();
  void AttachFrameController();
  void OpenStartPage();
  void CheckDesktopShortcut();

  // The start page's request: the first, and every retry the same.
  void RequestStartPage();
  void RetryStartPage(TObject* Sender);
  void Apply(const StartPageAttempts::TReaction& reaction);
  void CppWebBrowserBeforeNavigate2(TObject* Sender, IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
                                    VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers,
                                    VARIANT_BOOL* Cancel);
  void CppWebBrowserNavigateError(TObject* Sender, IDispatch* pDisp, VARIANT* URL, VARIANT* Frame,
                                  VARIANT* StatusCode, VARIANT_BOOL* Cancel);
  void CppWebBrowserDocumentComplete(TObject* Sender, IDispatch* pDisp, VARIANT* URL);
  void CppWebBrowserNavigateRefused(TObject* Sender, HRESULT Result);
  void CppWebBrowserWindowClosing(TObject* Sender, VARIANT_BOOL IsChildWindow,
                                  VARIANT_BOOL* Cancel);
  // The page's new windows, and theirs, open in windows of the client's own.
  void CppWebBrowserNewWindow2(TObject* Sender, IDispatch** ppDisp, VARIANT_BOOL* Cancel);
  void CppWebBrowserNewWindow3(TObject* Sender, IDispatch** ppDisp, VARIANT_BOOL* Cancel,
                               unsigned long dwFlags, BSTR bstrUrlContext, BSTR bstrUrl);
  void OpenPopup(IDispatch** ppDisp);
  void ListenForNewWindows(TCppWebBrowser& browser);
};

extern TFormMain* FormMain;

// The service's host, and the page the window opens at start.
extern const wchar_t kServiceHost[];
std::wstring StartUrl();
