#include "app/UnitMain.h"

#include <shlobj.h>

#include "app/CreateShortcut.h"
#include "app/Addresses.h"
#include "app/PopupForm.h"
#include "app/Urls.h"
#include "app/PlusFile.h"
#include "ui/components/Application.h"
#include "ui/text/CodePage.h"
#include "ui/win/FileUtils.h"
#include "ui/forms/FormReader.h"

TFormMain* FormMain;

const wchar_t kServiceHost[] = L"murava.example";

std::wstring StartUrl() { return std::wstring(L"http://") + kServiceHost + L"/client.aspx"; }

namespace {

// Whether a navigation's PostData holds form data: an array of bytes that
// is not empty (VT_EMPTY when there is none). The control hands it over as
// a reference to a variant that refers to the array in turn.
bool CarriesFormData(const VARIANT* postData) {
  while (postData && postData->vt == (VT_BYREF | VT_VARIANT)) postData = postData->pvarVal;
  if (!postData || !(postData->vt & VT_ARRAY)) return false;
  const SAFEARRAY* array = (postData->vt & VT_BYREF)
                               ? (postData->pparray ? *postData->pparray : nullptr)
                               : postData->parray;
  return array && array->cDims > 0 && array->rgsabound[0].cElements > 0;
}

const TPublished kPublished[] = {
    PublishedField<&TFormMain::PanelTitle>("PanelTitle"),
    PublishedField<&TFormMain::Image1>("Image1"),
    PublishedField<&TFormMain::Label9>("Label9"),
    PublishedField<&TFormMain::EzRgnBtnMin>("EzRgnBtnMin"),
    PublishedField<&TFormMain::EzRgnBtnClose>("EzRgnBtnClose"),
    PublishedField<&TFormMain::CppWebBrowser>("CppWebBrowser"),
    PublishedField<&TFormMain::Image2>("Image2"),
    PublishedHandler<&TFormMain::FormDestroy>("FormDestroy"),
};

// The name of the shortcut on the desktop.
const char kShortcutName[] = "MURAVA电台";

// The client's attempt has this long to be answered; then it has failed, as
// the engine's own wait (up to an hour) would keep the listener waiting.
constexpr UINT kNoAnswerMs = 30000;
// The form's own timer, on its window.
constexpr UINT_PTR kNoAnswerTimer = 1;

}  // namespace

const TFormMain::TNamedStep TFormMain::ConstructionSteps[4] = {
    {"form_definition", &TFormMain::ReadDefinition},
    {"caption_controller", &TFormMain::AttachFrameController},
    {"navigate", &TFormMain::OpenStartPage},
    {"shortcut_check", &TFormMain::CheckDesktopShortcut},
};

TFormMain::TFormMain(TComponent* Owner)
    : TFormMain(Owner, [](TFormMain& form, const TNamedStep& step) { (form.*step.Run)(); }) {}

TFormMain::TFormMain(TComponent* Owner, TStepRunner run) : TForm(Owner), FAttempts(StartUrl()) {
  for (const TNamedStep& step : ConstructionSteps) run(*this, step);
}

void TFormMain::ReadDefinition() { ReadFormDefinition(*this, "TFormMain", kPublished); }

void TFormMain::AttachFrameController() {
  FNoCaption = new TNoCaptionForm(this, false, PanelTitle, nullptr, nullptr, nullptr);
  FNoCaption->SetTitleButtons(EzRgnBtnClose, EzRgnBtnMin, nullptr, nullptr, true);
}

void TFormMain::OpenStartPage() {
  CppWebBrowser->OnBeforeNavigate2 =
      TWebBrowserBeforeNavigate2(this, &TFormMain::CppWebBrowserBeforeNavigate2);
  CppWebBrowser->OnNavigateError =
      TWebBrowserNavigateError(this, &TFormMain::CppWebBrowserNavigateError);
  CppWebBrowser->OnDocumentComplete =
      TWebBrowserDocumentComplete(this, &TFormMain::CppWebBrowserDocumentComplete);
  // The first request is kept until the control is there, after the form's
  // first paint; the control's refusal of it comes then.
  CppWebBrowser->OnNavigateRefused =
      TWebBrowserNavigateRefused(this, &TFormMain::CppWebBrowserNavigateRefused);
  CppWebBrowser->OnWindowClosing =
      TWebBrowserWindowClosing(this, &TFormMain::CppWebBrowserWindowClosing);
  ListenForNewWindows(*CppWebBrowser);
  OfferContract();
  RequestPage();
}

// window.external, for the service's page alone: an object of the client's
// own, with no system object behind it until the page uses it.
void TFormMain::OfferContract() {
  FContract = PageContract::Make(*this);
  CppWebBrowser->SetExternal(FContract.get());
  CppWebBrowser->OnNavigateComplete2 =
      TWebBrowserNavigateComplete2(this, &TFormMain::CppWebBrowserNavigateComplete2);
  Application->HookMainWindow(TWindowHook(this, &TFormMain::ApplicationMessage));
}

// A new document at the top: what the last one said of itself, and its
// handlers, go with it; the new one's scripts may run from now on.
void TFormMain::CppWebBrowserNavigateComplete2(TObject*, IDispatch* pDisp, VARIANT*) {
  if (!CppWebBrowser->IsControl(pDisp)) return;
  FMediaSession.Clear();
  NowPlaying(std::wstring());
}

bool TFormMain::ContractOffered() {
  // The document at the top is the service's: its address's host.
  IWebBrowser2* browser = CppWebBrowser->ControlInterface();
  BSTR raw = nullptr;
  if (!browser || FAILED(browser->get_LocationURL(&raw))) return false;
  UniqueBstr location(raw);
  return UrlHost(location.get()) == kServiceHost;
}

void TFormMain::NowPlaying(const std::wstring& text) {
  Application->SetTitleDetail(WideToAnsi(text));
  SetCaption(Application->ShownTitle());
}

void TFormMain::PlaybackStateChanged(TPlaybackState state) {
  FMediaSession.SetWindows(Handle(), Application->Handle());
  FMediaSession.SetState(state);
}

void TFormMain::ActionHandlerChanged(TMediaAction action, IDispatch* handler) {
  FMediaSession.SetWindows(Handle(), Application->Handle());
  FMediaSession.SetHandler(action, handler);
}

void TFormMain::ApplicationMessage(TMessage& message, bool& handled) {
  if (FMediaSession.HandleTaskbarMessage(message.Msg, message.WParam)) {
    message.Result = 0;
    handled = true;
  }
}

void TFormMain::RequestPage() {
  VARIANT omitted = EmptyParam();
  FAttempts.Request();
  // Every attempt ends: without an answer in time it has failed. Killed
  // once the attempt is decided, so that a page that came leaves no timer.
  // A system out of timers (ten thousand a process) leaves the attempt to
  // the engine's own wait: it still ends, later.
  SetTimer(Handle(), kNoAnswerTimer, kNoAnswerMs, nullptr);
  HRESULT result =
      CppWebBrowser->Navigate(FAttempts.NextUrl().c_str(), &omitted, &omitted, &omitted, &omitted);
  if (FAILED(result)) CppWebBrowserNavigateRefused(CppWebBrowser, result);
}

void TFormMain::RetryPage(TObject*) {
  if (FAttempts.State() != PageAttempts::TState::Failed || FAttempts.Busy()) return;
  RequestPage();
}

void TFormMain::Apply(const PageAttempts::TReaction& reaction) {
  if (reaction.Began && FOfflineScreen) FOfflineScreen->ShowAttempting();
  // (Fails only when there is no such timer, which is all it is for.)
  if (reaction.Failed || reaction.Loaded) KillTimer(Handle(), kNoAnswerTimer);
  // Given up: whatever the control still waits for is of no use.
  if (reaction.Stop) CppWebBrowser->Stop();
  if (reaction.Failed) {
    ShowOfflineScreen();
    // A system that cannot tell of the network's return leaves it to the
    // attempts' own schedule.
    if (!FNetworkWatch.Watching()) {
      [[maybe_unused]] const bool watching = FNetworkWatch.Start(Handle(), NetworkChanged);
    }
  }
  if (reaction.Loaded) {
    FFailures = 0;
    FNetworkWatch.Stop();
    // Hidden, not freed: this may run inside a handler of its own button.
    if (FOfflineScreen) FOfflineScreen->Hide();
  }
}

void TFormMain::ShowOfflineScreen() {
  if (!FOfflineScreen) {
    FOfflineScreen = new TOfflineScreen(this, Image2->Picture(), Font);
    FOfflineScreen->OnRetry = TNotifyEvent(this, &TFormMain::RetryPage);
    // Over the body: everything under the title bar.
    FOfflineScreen->SetBounds(0, PanelTitle->Height(), ClientWidth(),
                              ClientHeight() - PanelTitle->Height());
    FOfflineScreen->SetParent(this);
  }
  FOfflineScreen->ShowFailure(FAttempts.Status(), RetryDelaySeconds(++FFailures));
  // Keys typed into the covered page would go where nothing can be seen:
  // the focus goes to the screen's button instead.
  HWND focus = GetFocus();
  if (focus && CppWebBrowser->HandleAllocated() &&
      (focus == CppWebBrowser->Handle() || IsChild(CppWebBrowser->Handle(), focus))) {
    SetFocus(FOfflineScreen->ButtonRetry->Handle());  // refused, the keys stay where they were
  }
}

void TFormMain::CppWebBrowserBeforeNavigate2(TObject*, IDispatch* pDisp, VARIANT* URL, VARIANT*,
                                             VARIANT*, VARIANT* PostData, VARIANT*,
                                             VARIANT_BOOL* Cancel) {
  const bool topLevel = CppWebBrowser->IsControl(pDisp);
  const wchar_t* url = URL && URL->vt == VT_BSTR ? URL->bstrVal : nullptr;
  if (topLevel && KeepFromEngine(NavigationAction(url), url)) {
    *Cancel = VARIANT_TRUE;
    return;
  }
  Apply(FAttempts.BeforeNavigate(topLevel, url, CarriesFormData(PostData)));
}

// The page's window.close(): the client closes as its close button closes
// it, without the engine's question to the user, and never leaves its frame
// with an empty body. The loop ends once this call has returned.
void TFormMain::CppWebBrowserWindowClosing(TObject*, VARIANT_BOOL, VARIANT_BOOL* Cancel) {
  *Cancel = VARIANT_TRUE;
  Close();
}

void TFormMain::CppWebBrowserNavigateError(TObject*, IDispatch* pDisp, VARIANT*, VARIANT*,
                                           VARIANT* StatusCode, VARIANT_BOOL* Cancel) {
  PageAttempts::TReaction reaction =
      FAttempts.NavigateError(CppWebBrowser->IsControl(pDisp), VariantNumber(StatusCode));
  if (reaction.Cancel) *Cancel = VARIANT_TRUE;
  Apply(reaction);
}

void TFormMain::CppWebBrowserDocumentComplete(TObject*, IDispatch* pDisp, VARIANT*) {
  Apply(FAttempts.DocumentComplete(CppWebBrowser->IsControl(pDisp)));
}

void TFormMain::CppWebBrowserNavigateRefused(TObject*, HRESULT Result) {
  Apply(FAttempts.NavigateRefused(Result));
}

// A shortcut on the desktop, written again whenever it is missing.
void TFormMain::CheckDesktopShortcut() {
  AnsiString desktop = GetSpecialFolderPath(CSIDL_DESKTOP);
  if (desktop.IsEmpty()) return;
  if (FileExists(desktop + "\\" + kShortcutName + ".lnk")) return;
  CreateShortcut(Application->ExeName(), kShortcutName, desktop);
}

void TFormMain::ListenForNewWindows(TCppWebBrowser& browser) {
  browser.OnNewWindow2 = TWebBrowserNewWindow2(this, &TFormMain::CppWebBrowserNewWindow2);
  browser.OnNewWindow3 = TWebBrowserNewWindow3(this, &TFormMain::CppWebBrowserNewWindow3);
}

void TFormMain::CppWebBrowserNewWindow2(TObject*, IDispatch** ppDisp, VARIANT_BOOL*) {
  // Systems that have NewWindow3 fire it instead, and it tells the address.
  // Here the address comes with the new window's first navigation, which
  // the window itself looks at.
  if (!HasNewWindow3()) OpenPopup(ppDisp);
}

void TFormMain::CppWebBrowserNewWindow3(TObject*, IDispatch** ppDisp, VARIANT_BOOL* Cancel,
                                        unsigned long, BSTR, BSTR bstrUrl) {
  const TAddressAction action = NewWindowAction(bstrUrl);
  // Left to the engine, any other address would open a browser window of
  // its own.
  if (KeepFromEngine(action, bstrUrl)) {
    *Cancel = VARIANT_TRUE;
    return;
  }
  OpenPopup(ppDisp);
}

void TFormMain::OpenPopup(IDispatch** ppDisp) {
  auto* popup = new TFormPopup(this, this);
  ListenForNewWindows(*popup->CppWebBrowser);
  // It shows once the engine has placed it and asks for it (TFormPopup).
  *ppDisp = popup->Browser();
}

bool TFormMain::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F5 && FOfflineScreen &&
      FOfflineScreen->Visible()) {
    RetryPage(this);
    return true;
  }
  return TForm::PreTranslateMessage(msg);
}

void TFormMain::WndProc(TMessage& message) {
  // The media keys that no window in front has taken, from the shell. Only
  // a registered message can be that: the others never register it.
  if (message.Msg >= 0xC000 && message.Msg == TMediaSession::ShellHookMessage()) {
    FMediaSession.HandleShellMessage(message.WParam, message.LParam);
    message.Result = 0;
    return;
  }
  // The layout is fixed and there is no maximize control: the window refuses
  // the system's maximize, whether it comes as a command (a double-click on
  // the caption strip, a menu, another program's WM_SYSCOMMAND) or as a show
  // state (another program's ShowWindow or SetWindowPlacement), which the
  // system marks on the style before it moves the window.
  switch (message.Msg) {
    case WM_SYSCOMMAND:
      if (SysCommand(message.WParam) == SC_MAXIMIZE) {
        message.Result = 0;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      // While the page is missing: the countdown stops when the window
      // leaves the screen (minimized), and the window's return is a retry.
      if (FOfflineScreen && FOfflineScreen->Visible()) {
        const UINT flags = reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags;
        if (flags & SWP_HIDEWINDOW) FOfflineScreen->StopCountdown();
        if (flags & SWP_SHOWWINDOW) RetryPage(this);
      }
      break;
    case WM_TIMER:
      if (message.WParam == kNoAnswerTimer) {
        KillTimer(Handle(), kNoAnswerTimer);  // it has fired: once is all it is for
        Apply(FAttempts.NoAnswer());
        message.Result = 0;
        return;
      }
      break;
    case WM_APPCOMMAND:
      // A media key while the client is in front, or brought up from its
      // windows inside; one the page has no handler for goes on to the
      // system, and to whichever player wants it.
      if (const auto action = TMediaSession::ActionOfCommand(GET_APPCOMMAND_LPARAM(message.LParam));
          action && FMediaSession.Request(*action)) {
        message.Result = TRUE;
        return;
      }
      break;
    case WM_POWERBROADCAST:
      // Awake again: the network is usually back within seconds, long
      // before the countdown would have run out.
      if (message.WParam == PBT_APMRESUMEAUTOMATIC) RetryPage(this);
      break;
    case NetworkChanged:
      // The next change is watched for as long as the page is missing.
      if (FAttempts.State() == PageAttempts::TState::Failed) {
        // Without a watch the next change goes unheard; the schedule goes on.
        [[maybe_unused]] const bool watching = FNetworkWatch.Start(Handle(), NetworkChanged);
        RetryPage(this);
      }
      message.Result = 0;
      return;
    case WM_WINDOWPOSCHANGING: {
      HWND window = Handle();
      LONG style = GetWindowLongW(window, GWL_STYLE);
      if (style & WS_MAXIMIZE) {
        SetWindowLongW(window, GWL_STYLE, style & ~WS_MAXIMIZE);  // the window exists: cannot fail
        // The form goes to its own place and size, which the layer keeps
        // while it is minimized: a window made iconic first and maximized
        // then would otherwise stay at the icon's place, off the screen,
        // neither minimized nor maximized.
        auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
        pos->x = Left();
        pos->y = Top();
        pos->cx = Width();
        pos->cy = Height();
        pos->flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
      }
      break;
    }
  }
  TForm::WndProc(message);
}

void TFormMain::FormDestroy(TObject*) {
  Application->UnhookMainWindow(TWindowHook(this, &TFormMain::ApplicationMessage));
  // The engine may hold window.external a little longer: it has no methods
  // from here on.
  if (FContract) FContract->Detach();
  delete FNoCaption;
  FNoCaption = nullptr;
}
