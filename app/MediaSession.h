#pragma once
// The page's media session as the client keeps it: whether it plays, and
// the handlers of the actions the listener can ask for, by a media key (a
// keyboard's, or a headset's) or by a button under the taskbar thumbnail.
// Nothing of it is made before the page asks for it: the shell hook that
// brings the keys pressed while another window is in front comes with the
// first handler, the taskbar's buttons with the first state that shows them.

#include <windows.h>

#include <optional>

#include "app/PageContract.h"
#include "app/ThumbBar.h"
#include "ui/win/ComPtr.h"

class TMediaSession {
 public:
  TMediaSession() = default;
  ~TMediaSession();
  TMediaSession(const TMediaSession&) = delete;
  TMediaSession& operator=(const TMediaSession&) = delete;

  // `keys`: the window that hears the shell's keys (the main window);
  // `taskbar`: the window with the taskbar button.
  void SetWindows(HWND keys, HWND taskbar);

  void SetState(TPlaybackState state);
  TPlaybackState State() const { return state_; }
  // `handler` null takes the action's handler away.
  void SetHandler(TMediaAction action, IDispatch* handler);
  // The page has gone: its handlers and its state go with it.
  void Clear();

  // The listener asks for `requested`: its handler runs, or the one it
  // falls back to (Resolve). True when one ran: the key is taken.
  [[nodiscard]] bool Request(TMediaAction requested);

  // The action a WM_APPCOMMAND command asks for; none for the others (the
  // volume keys stay the system's).
  static std::optional<TMediaAction> ActionOfCommand(int command);
  // Whose handler answers a request: its own, or, between play, pause and
  // play-pause, the one that does the same by the last state the page set.
  // `has` tells which actions have a handler, by TMediaAction's order.
  static std::optional<TMediaAction> Resolve(TMediaAction requested, TPlaybackState state,
                                             const bool (&has)[kMediaActionCount]);

  // The shell's message for the keys no window in front has taken
  // (RegisterShellHookWindow); HandleShellMessage takes its app commands.
  static UINT ShellHookMessage();
  bool HandleShellMessage(WPARAM wParam, LPARAM lParam);
  // A message of the taskbar window's: a click on a thumbnail button, or
  // the taskbar's button made again. True when it was one of these.
  bool HandleTaskbarMessage(UINT msg, WPARAM wParam);

 private:
  HWND keys_ = nullptr, taskbar_ = nullptr;
  TPlaybackState state_ = TPlaybackState::None;
  ComPtr<IDispatch> handlers_[kMediaActionCount];
  bool hooked_ = false;  // the shell's keys come to `keys_`
  ThumbBar thumbBar_;
};
