#pragma once
// The main window: a borderless, dark frame around the service's web page,
// with a title bar that drags it and two title buttons (minimize, close).

#include "app/OfflineScreen.h"
#include "app/MediaSession.h"
#include "app/NetworkWatch.h"
#include "app/PageAttempts.h"
#include "app/PageContract.h"
#include "nocaption/NoCaptionForm.h"
#include "ui/controls/CppWebBrowser.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/components/Form.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/Panel.h"

class TFormMain : public TForm, private TPageContractListener {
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
  // Over the body while the page cannot be had; made at the first failure
  // and hidden once the page is there.
  TOfflineScreen* FOfflineScreen = nullptr;
  PageAttempts FAttempts;
  int FFailures = 0;  // failed attempts in a row
  // While the page is missing: the network's return is a reason to try.
  NetworkWatch FNetworkWatch;
  // What the service's page tells the client (window.external), and its
  // media session: what plays, and who handles the media keys.
  ComPtr<PageContract> FContract;
  TMediaSession FMediaSession;

 public:
  explicit TFormMain(TComponent* Owner);

  // The constructor's steps, in their order, each with its name.
  using TConstructionStep = void (TFormMain::*)();
  struct TNamedStep {
    const char* Name;
    TConstructionStep Run;
  };
  static const TNamedStep ConstructionSteps[4];

  // Posted to the form by its watch on the network while the page is
  // missing: the system's addresses have changed.
  static constexpr UINT NetworkChanged = WM_APP + 1;

 protected:
  // Hands each construction step to `run`, which runs it (the benchmark's
  // profile times them one by one).
  using TStepRunner = void (*)(TFormMain& form, const TNamedStep& step);
  TFormMain(TComponent* Owner, TStepRunner run);

  void WndProc(TMessage& message) override;
  // F5 while the page is missing tries at once, as the screen's button does.
  bool PreTranslateMessage(MSG& msg) override;

 private:
  void ReadDefinition();
  void AttachFrameController();
  void OpenStartPage();
  void CheckDesktopShortcut();

  // The client's request for its page: the start page first, and then,
  // while the page is missing, the address that failed.
  void RequestPage();
  // Retry now, the screen's countdown run out, the window back on the
  // screen, the machine awake again, the network back, F5: one attempt at a
  // time, and only while the page is missing.
  void RetryPage(TObject* Sender);
  void Apply(const PageAttempts::TReaction& reaction);
  // The screen over the body, with the failure and the next attempt's time.
  void ShowOfflineScreen();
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

  // The page's contract and media session.
  void OfferContract();
  void CppWebBrowserNavigateComplete2(TObject* Sender, IDispatch* pDisp, VARIANT* URL);
  bool ContractOffered() override;
  void NowPlaying(const std::wstring& text) override;
  void PlaybackStateChanged(TPlaybackState state) override;
  void ActionHandlerChanged(TMediaAction action, IDispatch* handler) override;
  // The application window's messages: the taskbar's buttons.
  void ApplicationMessage(TMessage& message, bool& handled);
};

extern TFormMain* FormMain;

// The service's host, and the page the window opens at start.
extern const wchar_t kServiceHost[];
std::wstring StartUrl();
