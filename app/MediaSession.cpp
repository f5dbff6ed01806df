#include "app/MediaSession.h"

#include "ui/win/Scoped.h"

namespace {

int Index(TMediaAction action) { return static_cast<int>(action); }

}  // namespace

TMediaSession::~TMediaSession() {
  if (hooked_) DeregisterShellHookWindow(keys_);
}

void TMediaSession::SetWindows(HWND keys, HWND taskbar) {
  keys_ = keys;
  taskbar_ = taskbar;
}

void TMediaSession::SetState(TPlaybackState state) {
  state_ = state;
  thumbBar_.Show(taskbar_, state);
}

void TMediaSession::SetHandler(TMediaAction action, IDispatch* handler) {
  handlers_[Index(action)] = ComPtr<IDispatch>(handler);
  // The keys pressed while another window is in front, which no window
  // there has taken, come from the shell. A system that will not tell
  // (Wine's) leaves only the keys pressed while the client is in front.
  if (handler && !hooked_ && keys_) hooked_ = RegisterShellHookWindow(keys_) != FALSE;
}

void TMediaSession::Clear() {
  for (ComPtr<IDispatch>& handler : handlers_) handler.reset();
  if (state_ != TPlaybackState::None) SetState(TPlaybackState::None);
}

std::optional<TMediaAction> TMediaSession::Resolve(TMediaAction requested, TPlaybackState state,
                                                   const bool (&has)[kMediaActionCount]) {
  if (has[Index(requested)]) return requested;
  const bool playing = state == TPlaybackState::Playing;
  switch (requested) {
    case TMediaAction::PlayPause: {
      const TMediaAction instead = playing ? TMediaAction::Pause : TMediaAction::Play;
      if (has[Index(instead)]) return instead;
      break;
    }
    case TMediaAction::Play:
      // Play-pause would pause what plays: only while it does not.
      if (!playing && has[Index(TMediaAction::PlayPause)]) return TMediaAction::PlayPause;
      break;
    case TMediaAction::Pause:
      if (playing && has[Index(TMediaAction::PlayPause)]) return TMediaAction::PlayPause;
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool TMediaSession::Request(TMediaAction requested) {
  bool has[kMediaActionCount];
  for (int i = 0; i < kMediaActionCount; ++i) has[i] = static_cast<bool>(handlers_[i]);
  const std::optional<TMediaAction> action = Resolve(requested, state_, has);
  if (!action) return false;
  // Held for the call: the handler may take itself away while it runs.
  ComPtr<IDispatch> running(handlers_[Index(*action)].get());
  // Called with the action's name, as the page named it.
  UniqueBstr name(SysAllocString(MediaActionName(*action)));
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = name.get();
  DISPPARAMS params{&argument, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  ClearedVariant cleared(&result);
  // A handler that fails has its script error in the page; the key was
  // still the page's.
  running->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                  nullptr, nullptr);
  return true;
}

std::optional<TMediaAction> TMediaSession::ActionOfCommand(int command) {
  switch (command) {
    case APPCOMMAND_MEDIA_PLAY_PAUSE:
      return TMediaAction::PlayPause;
    case APPCOMMAND_MEDIA_PLAY:
      return TMediaAction::Play;
    case APPCOMMAND_MEDIA_PAUSE:
      return TMediaAction::Pause;
    case APPCOMMAND_MEDIA_STOP:
      return TMediaAction::Stop;
    case APPCOMMAND_MEDIA_NEXTTRACK:
      return TMediaAction::NextTrack;
    case APPCOMMAND_MEDIA_PREVIOUSTRACK:
      return TMediaAction::PreviousTrack;
  }
  return std::nullopt;
}

UINT TMediaSession::ShellHookMessage() {
  static const UINT message = RegisterWindowMessageW(L"SHELLHOOK");
  return message;
}

bool TMediaSession::HandleShellMessage(WPARAM wParam, LPARAM lParam) {
  if ((wParam & 0x7FFF) != HSHELL_APPCOMMAND) return false;
  const std::optional<TMediaAction> action = ActionOfCommand(GET_APPCOMMAND_LPARAM(lParam));
  return action && Request(*action);
}

bool TMediaSession::HandleTaskbarMessage(UINT msg, WPARAM wParam) {
  if (msg == ThumbBar::ButtonCreatedMessage()) {
    thumbBar_.ButtonRecreated();
    return true;
  }
  if (msg != WM_COMMAND) return false;
  const std::optional<TMediaAction> action = ThumbBar::Clicked(wParam);
  if (!action) return false;
  // A button whose action the page has no handler for does nothing.
  [[maybe_unused]] const bool taken = Request(*action);
  return true;
}
