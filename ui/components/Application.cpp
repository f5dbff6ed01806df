#include "ui/components/Application.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "ui/text/CodePage.h"
#include "ui/components/Form.h"
#include "ui/win/SystemLibrary.h"

namespace {
TApplication theApplication;
const wchar_t kAppWindowClass[] = L"RadioApplication";

// The tooltip's record of a window's hint: the window itself is the tool,
// in its parent's coordinates.
TOOLINFOW HintTool(HWND window) {
  TOOLINFOW tool{};
  // The size of the first tooltip record, which every version of the common
  // controls accepts.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = GetParent(window) ? GetParent(window) : window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  return tool;
}

// Between a detail of the moment and the title, in the taskbar's text.
const char kTitleSeparator[] = " · ";

// Whether `text`, a window's, shows `title`: the title alone, or after a
// detail of the moment.
bool ShowsTitle(const std::wstring& text, const std::wstring& title) {
  const std::wstring ending = AnsiToWide(kTitleSeparator) + title;
  return text == title || (text.size() > ending.size() &&
                           text.compare(text.size() - ending.size(), ending.size(), ending) == 0);
}

// RegisterWindowMessage's numbers start here.
constexpr UINT kFirstRegisteredMessage = 0xC000;

// The request of BringRunningToFront, the same number in every process.
UINT BringToFrontMessage() {
  static const UINT message = RegisterWindowMessageW(L"RadioApplication.BringToFront");
  return message;
}
}  // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

// A program shuts its application down at the end of its run; what is left
// then (a test's forms) goes here.
TApplication::~TApplication() { Shutdown(); }

void TApplication::Shutdown() {
  // The forms go first (their OnDestroy runs while everything still exists),
  // then the windows of the application, then OLE.
  FreeUnwound();
  DestroyComponents();
  mainForm_ = nullptr;
  pendingHints_.clear();
  hooks_.clear();
  titleDetail_ = AnsiString();
  hintWindow_.reset();
  handle_.reset();
  ole_.reset();
}

void TApplication::Initialize() {
  // OleInitialize rather than CoInitialize: it makes the UI thread a
  // single-threaded apartment as CoInitialize(nullptr) does, and also sets up
  // the OLE services (in-place activation, drag and drop, clipboard) that the
  // embedded browser control relies on.
  if (!ole_ || !ole_->Succeeded()) ole_.emplace();
}

void TApplication::SetTitle(const AnsiString& title) {
  title_ = title;
  ShowTitle();
}

void TApplication::SetTitleDetail(const AnsiString& detail) {
  titleDetail_ = detail;
  ShowTitle();
}

void TApplication::ShowTitle() {
  // A window not made yet takes the title when it is made; a window that
  // is made takes the text (the call fails only for one that is gone).
  if (handle_) SetWindowTextW(handle_.get(), AnsiToWide(ShownTitle()).c_str());
}

AnsiString TApplication::ShownTitle() const {
  return titleDetail_.IsEmpty() ? title_ : titleDetail_ + kTitleSeparator + title_;
}

void TApplication::HookMainWindow(const TWindowHook& hook) {
  if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void TApplication::UnhookMainWindow(const TWindowHook& hook) { std::erase(hooks_, hook); }

HWND TApplication::Handle() {
  if (handle_) return handle_.get();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &TApplication::AppWndProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
  windowClass.lpszClassName = kAppWindowClass;
  // Registered once a process: a second registration (Initialize after
  // Shutdown) finds it there, and that is fine.
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw Exception(ResultText("Cannot register the application window's class", GetLastError()));
  }
  // An empty window in the middle of the screen: never seen, but it has the
  // taskbar button, and minimizing it takes the forms it owns along.
  int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  handle_.reset(
      CreateWindowExW(0, kAppWindowClass, AnsiToWide(ShownTitle()).c_str(),
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                      0, 0, nullptr, nullptr, windowClass.hInstance, this));
  if (!handle_) throw Exception(ResultText("Cannot create the application window", GetLastError()));
  // Systems that cannot show an empty window show a pixel of it instead; an
  // empty region keeps even that off the screen. The system owns the region
  // once it has taken it; one it refuses is ours to free (and that pixel
  // shows).
  if (UniqueGdi<HRGN> region(CreateRectRgn(0, 0, 0, 0));
      region && SetWindowRgn(handle_.get(), region.get(), FALSE)) {
    [[maybe_unused]] HRGN taken = region.release();
  }
  return handle_.get();
}

LRESULT CALLBACK TApplication::AppWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* app = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!app) return DefWindowProcW(window, msg, wParam, lParam);
  try {
    if (!app->hooks_.empty()) {
      // A copy: a hook may take itself away.
      const std::vector<TWindowHook> hooks = app->hooks_;
      TMessage message{msg, wParam, lParam, 0};
      for (const TWindowHook& hook : hooks) {
        bool handled = false;
        hook(message, handled);
        if (handled) return message.Result;
      }
    }
    // Only a registered message can be the request: the others neither ask
    // for its number nor register it at start.
    if (msg >= kFirstRegisteredMessage && msg == BringToFrontMessage()) return app->BringToFront();
    switch (msg) {
      case WM_SYSCOMMAND:
        switch (SysCommand(wParam)) {
          case SC_MINIMIZE:
            app->Minimize();
            return 0;
          case SC_RESTORE:
          // The application's window only carries the taskbar button: a
          // maximize of it (its menu offers none, a program may send one)
          // gives the forms back as they were, never a window of the screen's
          // size.
          case SC_MAXIMIZE:
            app->Restore();
            return 0;
          case SC_CLOSE:
            if (app->mainForm_) app->mainForm_->Close();
            return 0;
        }
        break;
      case WM_CLOSE:
        if (app->mainForm_) app->mainForm_->Close();
        return 0;
      case WM_SIZE:
        // Restored from outside (the taskbar, ShowWindow): the forms come
        // back. These calls fail only for windows that are gone; the
        // foreground is the system's to refuse, and the forms show anyway.
        if (wParam == SIZE_RESTORED && app->minimized_) {
          app->minimized_ = false;
          ShowOwnedPopups(window, TRUE);
          if (app->mainForm_ && app->mainForm_->HandleAllocated()) {
            ShowOwnedPopups(app->mainForm_->Handle(), TRUE);
            SetForegroundWindow(app->mainForm_->Handle());
          }
        }
        break;
      case WM_ACTIVATE:
        // The taskbar button activates this window; the main form takes over.
        if (LOWORD(wParam) != WA_INACTIVE && !app->minimized_) {
          if (HWND form = app->ShownMainForm()) {
            SetActiveWindow(form);  // refused, the taskbar's window stays active: harmless
            return 0;
          }
        }
        break;
    }
  } catch (...) {
    app->HandleException(app);
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

HWND TApplication::ShownMainForm() const {
  if (!mainForm_ || !mainForm_->HandleAllocated()) return nullptr;
  HWND form = mainForm_->Handle();
  return IsWindowVisible(form) ? form : nullptr;
}

bool TApplication::BringToFront() {
  if (terminated_) return false;
  // A main form not shown yet comes up in front when the loop shows it.
  if (minimized_) {
    Restore();  // the forms come back, the main form in front
  } else if (HWND form = ShownMainForm()) {
    SetForegroundWindow(form);  // the system may refuse: the client is there all the same
  }
  return true;
}

bool TApplication::BringRunningToFront(const AnsiString& title) {
  const std::wstring name = AnsiToWide(title);
  for (HWND window = FindWindowExW(nullptr, nullptr, kAppWindowClass, nullptr); window;
       window = FindWindowExW(nullptr, window, kAppWindowClass, nullptr)) {
    // A window gone meanwhile reads as empty and of no process: skipped.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    if (!ShowsTitle(text, name)) continue;
    DWORD process = 0;
    if (!GetWindowThreadProcessId(window, &process) || process == GetCurrentProcessId()) continue;
    // The foreground is this start's to give: the user has just started it.
    // Without it the running client still shows itself, maybe not in front.
    AllowSetForegroundWindow(process);
    DWORD_PTR taken = 0;
    if (SendMessageTimeoutW(window, BringToFrontMessage(), 0, 0, SMTO_ABORTIFHUNG, 1000, &taken) &&
        taken) {
      return true;
    }
  }
  return false;
}

void TApplication::Minimize() {
  if (minimized_) return;
  minimized_ = true;
  // The windows the main form owns (its popups) go first: the system hides
  // no window along with a hidden owner.
  // Fail only for windows that are gone; ShowWindow gives the last state.
  if (mainForm_ && mainForm_->HandleAllocated()) ShowOwnedPopups(mainForm_->Handle(), FALSE);
  ShowOwnedPopups(Handle(), FALSE);
  ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
  if (!minimized_) return;
  ShowWindow(Handle(), SW_RESTORE);  // WM_SIZE brings the forms back; gives the last state
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  // The taskbar button's window comes second: the form is what the user
  // waits for. (ShowWindow gives the last state, not a failure.)
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  MSG msg;
  while (!terminated_) {
    // Work that can wait is done once nothing else waits: the page's request,
    // the first paints and the user's input all come first.
    if (IdleWorkPending() && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) Idle();
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) break;
    ProcessMessage(msg);
  }
  terminated_ = true;
}

bool TApplication::ProcessMessage(MSG& msg) {
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return false;
  }
  // The handlers (PreTranslate's too, which calls into embedded controls)
  // raise nothing: each window procedure shows what it catches.
  ++handling_;
  if (!TWinControl::PreTranslate(msg)) {
    // Their results say whether a character came and what the window
    // procedure answered: nothing for the loop to decide.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  --handling_;
  if (handling_ == 0) FreeUnwound();
  return true;
}

void TApplication::FreeWhenUnwound(TForm* form) {
  if (form && std::find(toFree_.begin(), toFree_.end(), form) == toFree_.end()) {
    toFree_.push_back(form);
  }
}

void TApplication::Forget(TForm* form) { std::erase(toFree_, form); }

void TApplication::FreeUnwound() {
  // One at a time: freeing one may free another it owns, which then leaves
  // the list by itself (Forget).
  while (!toFree_.empty()) {
    TForm* form = toFree_.back();
    toFree_.pop_back();
    Free(form);
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!ProcessMessage(msg)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
  }
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::ShowException(Exception& exception) {
  if (OnException) {
    OnException(this, exception);
    return;
  }
  // A box the system cannot show (no memory left) leaves the program to go
  // on, as it would after the box.
  MessageBoxW(ShownMainForm(), AnsiToWide(exception.Message).c_str(), AnsiToWide(title_).c_str(),
              MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*) {
  try {
    throw;
  } catch (EAbort&) {
    // the silent abort is never shown
  } catch (Exception& exception) {
    ShowException(exception);
  } catch (std::exception& error) {
    Exception exception(error.what());
    ShowException(exception);
  } catch (...) {
    Exception exception{AnsiString()};
    ShowException(exception);
  }
}

AnsiString TApplication::ExeName() const {
  wchar_t path[MAX_PATH + 1] = {};
  // 0 on failure: an empty path, which its callers take as none.
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return WideToAnsi(std::wstring_view(path, length));
}

bool TApplication::IdleWorkPending() const { return !pendingHints_.empty(); }

void TApplication::Idle() {
  // Tried once: a program without a tooltip goes on without hints.
  if (!HintWindow()) pendingHints_.clear();
}

void TApplication::AddHint(HWND window, const AnsiString& text) {
  RemoveHint(window);
  if (hintWindow_) {
    RegisterHint(window, text);
    return;
  }
  pendingHints_.emplace_back(window, text);
}

HWND TApplication::HintWindow() {
  if (!hintWindow_) {
    if (!commonControls_) commonControls_ = LoadCommonControls();
    hintWindow_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(),
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!hintWindow_) return nullptr;  // no hints is no reason to stop the program
  }
  for (const auto& [window, text] : pendingHints_) RegisterHint(window, text);
  pendingHints_.clear();
  return hintWindow_.get();
}

void TApplication::RegisterHint(HWND window, const AnsiString& text) {
  std::wstring wide = AnsiToWide(text);
  TOOLINFOW tool = HintTool(window);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.lpszText = wide.data();  // the tooltip keeps a copy
  // A tool the tooltip refuses has no hint: the control works without it.
  SendMessageW(hintWindow_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TApplication::RemoveHint(HWND window) {
  std::erase_if(pendingHints_, [window](const auto& hint) { return hint.first == window; });
  if (!hintWindow_) return;
  TOOLINFOW tool = HintTool(window);
  SendMessageW(hintWindow_.get(), TTM_DELTOOLW, 0,
               reinterpret_cast<LPARAM>(&tool));  // answers nothing
}
