#pragma once
// The application object: COM for the UI thread, the title, form creation,
// the message loop, the exception display, the executable's path and the
// hint display. Its own hidden top-level window owns the main form and
// carries the taskbar button.

#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

#include "ui/components/Component.h"
#include "ui/components/Messages.h"
#include "ui/text/Exception.h"
#include "ui/components/Method.h"
#include "ui/win/ComInit.h"
#include "ui/win/Scoped.h"

class TForm;

using TExceptionEvent = TMethod<TObject*, Exception&>;
// A listener of the application window's messages: it sets `handled` when
// the message is its, and then answers with the message's Result.
using TWindowHook = TMethod<TMessage&, bool&>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize();
  // The end of the application: frees its forms (their OnDestroy first),
  // then its windows, then OLE. A program calls it at the end of its run, so
  // that nothing of it is left for the static objects' destruction after
  // WinMain returns; Initialize starts a new one.
  void Shutdown();

  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& title);
  // What the taskbar button and Alt+Tab show: the title, after a detail of
  // the moment when there is one ("detail · title"; an empty detail leaves
  // the title alone). The title stays the application's name: its boxes'
  // caption, and what a second start looks for.
  void SetTitleDetail(const AnsiString& detail);
  AnsiString ShownTitle() const;

  // The application window's messages (the taskbar button's window, its
  // thumbnail buttons' clicks among them) go to `hook` first, until it is
  // taken away.
  void HookMainWindow(const TWindowHook& hook);
  void UnhookMainWindow(const TWindowHook& hook);

  // Creates a form owned by the application and stores it in `reference`;
  // the first form created is the main form.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    reference = new TFormClass(this);
    if (!mainForm_) mainForm_ = reference;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and handles messages until it is closed.
  void Run();
  // Ends the message loop.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles the messages waiting now, then returns.
  void ProcessMessages();

  // Frees `form` once the loop has handled the message in which this is
  // called: from the loop's own turn between two messages, never from a loop
  // nested inside a handler (a dialog, a menu, a message box, an embedded
  // control's own), where a call into the form or into what it holds may
  // still be on the stack. The caller hides the form first.
  void FreeWhenUnwound(TForm* form);
  // A form freed otherwise (with its owner) is no longer to be freed.
  void Forget(TForm* form);

  // The exception display: OnException when set, else a stop box with the
  // title as caption and the message as text.
  void ShowException(Exception& exception);
  TExceptionEvent OnException;
  // Shows the exception being handled (call inside a catch block); the silent
  // abort is dropped.
  void HandleException(TObject* sender);

  AnsiString ExeName() const;

  HWND Handle();
  // The whole application to the taskbar and back; owned forms follow.
  void Minimize();
  void Restore();

  // Asks the running application titled `title` in this user session to
  // come to the front (restored first if minimized); true when one has taken
  // the request. One that is ending, or not answering within a moment, does
  // not count. A program's second start calls it before making anything.
  static bool BringRunningToFront(const AnsiString& title);

  // The hint display, one tooltip for the whole application. It is made when
  // the message loop first runs out of messages (a tooltip costs Wine some
  // 20 ms, which neither the first sight of the main form nor its page need
  // wait for), or when asked for. The common controls it comes from load
  // then too, not at start: loading them costs Wine some 12 ms of CPU, and
  // nothing else of the program needs them.
  void AddHint(HWND window, const AnsiString& text);
  void RemoveHint(HWND window);
  HWND HintWindow();

 private:
  static LRESULT CALLBACK AppWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  bool ProcessMessage(MSG& msg);
  // A request of BringRunningToFront; false once the loop has ended.
  bool BringToFront();
  // The main form's window while it is on the screen; null otherwise.
  HWND ShownMainForm() const;
  bool IdleWorkPending() const;
  // The work that waits for an empty queue; only while some is pending.
  void Idle();
  void RegisterHint(HWND window, const AnsiString& text);
  // The taskbar's window shows ShownTitle().
  void ShowTitle();
  // Frees the forms FreeWhenUnwound was given, once no message is handled.
  void FreeUnwound();

  AnsiString title_;
  AnsiString titleDetail_;
  std::vector<TWindowHook> hooks_;
  TForm* mainForm_ = nullptr;
  UniqueWindow handle_;
  UniqueModule commonControls_;
  UniqueWindow hintWindow_;
  std::vector<std::pair<HWND, AnsiString>> pendingHints_;
  std::vector<TForm*> toFree_;
  // How many of this loop's messages are being handled now, one inside the
  // other (ProcessMessages called from a handler).
  int handling_ = 0;
  std::optional<ScopedOleInit> ole_;
  bool terminated_ = false;
  bool minimized_ = false;
};

extern TApplication* Application;
