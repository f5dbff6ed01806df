#pragma once
// The three buttons under the client's taskbar thumbnail, where the system
// has them (ITaskbarList3, Windows 7 and later): previous, play or pause,
// next. Made on first use; a system without them goes on without.

#include <windows.h>
#include <shobjidl.h>

#include <optional>

#include "app/PageContract.h"
#include "ui/win/ComPtr.h"
#include "ui/win/Scoped.h"

class ThumbBar {
 public:
  ThumbBar() = default;
  ThumbBar(const ThumbBar&) = delete;
  ThumbBar& operator=(const ThumbBar&) = delete;

  // Shows the buttons on `window`, the one with the taskbar button, for
  // `state`: the middle one pauses while playing and plays otherwise; None
  // hides them all.
  void Show(HWND window, TPlaybackState state);
  // The taskbar has made the window's button again (Explorer restarted):
  // the buttons go on it again.
  void ButtonRecreated();

  // The registered message by which the taskbar says it has made a
  // window's button.
  static UINT ButtonCreatedMessage();
  // The action that a click on one of the buttons asks for: WM_COMMAND's
  // wParam when it is one of theirs.
  static std::optional<TMediaAction> Clicked(WPARAM command);

 private:
  using UniqueIcon = UniqueHandle<HICON, DestroyIcon>;

  // Puts the buttons on the taskbar button as `state_` has them: adds them
  // while they are not there, changes them after.
  void Apply();

  HWND window_ = nullptr;
  ComPtr<ITaskbarList3> taskbar_;
  bool unavailable_ = false;  // tried, and the system has none
  bool added_ = false;
  TPlaybackState state_ = TPlaybackState::None;
  UniqueIcon previous_, play_, pause_, next_;
};
