#include "app/ThumbBar.h"

#include <cwchar>
#include <iterator>

namespace {

// The buttons' ids, as WM_COMMAND's low word gives them back.
enum : UINT { kPrevious = 1, kPlayPause, kNext };

enum class TGlyph { Previous, Play, Pause, Next };

// A white glyph on a transparent square of the system's small icon size.
// Drawn, not stored: it stays sharp at every scale of the screen.
HICON MakeIcon(TGlyph glyph) {
  const int size = GetSystemMetrics(SM_CXSMICON);
  const int margin = size / 4, bar = size / 6 > 1 ? size / 6 : 2, middle = size / 2;
  ScopedGetDC screen(nullptr);
  ScopedDC dc(CreateCompatibleDC(screen.get()));
  UniqueGdi<HBITMAP> color(CreateCompatibleBitmap(screen.get(), size, size));
  UniqueGdi<HBITMAP> mask(CreateBitmap(size, size, 1, 1, nullptr));
  if (!dc || !color || !mask) return nullptr;
  const int left = margin, right = size - margin, top = margin, bottom = size - margin;
  // The glyph's shapes: triangles and bars. (Drawing calls: one that fails
  // leaves a part of the glyph out, nothing worse.)
  auto draw = [&](HBRUSH background, HBRUSH ink) {
    RECT all{0, 0, size, size};
    FillRect(dc.get(), &all, background);
    ScopedSelect brush(dc.get(), ink);
    ScopedSelect pen(dc.get(), GetStockObject(NULL_PEN));
    auto triangle = [&](int from, int to) {
      const POINT points[] = {{from, top}, {from, bottom + 1}, {to, middle}};
      Polygon(dc.get(), points, static_cast<int>(std::size(points)));
    };
    auto column = [&](int x) {
      RECT r{x, top, x + bar, bottom + 1};
      FillRect(dc.get(), &r, ink);
    };
    switch (glyph) {
      case TGlyph::Play:
        triangle(left, right + 1);
        break;
      case TGlyph::Pause:
        column(left);
        column(right - bar + 1);
        break;
      case TGlyph::Next:
        triangle(left, right - bar + 1);
        column(right - bar + 1);
        break;
      case TGlyph::Previous:
        column(left);
        triangle(right + 1, left + bar);
        break;
    }
  };
  auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  {
    // The mask: black where the glyph shows, white where the taskbar does.
    ScopedSelect selected(dc.get(), mask.get());
    draw(white, black);
  }
  {
    ScopedSelect selected(dc.get(), color.get());
    draw(black, white);
  }
  ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
  // The icon has copies of both bitmaps; ours go with their owners.
  return CreateIconIndirect(&info);
}

THUMBBUTTON Button(UINT id, HICON icon, const wchar_t* tip, bool shown) {
  THUMBBUTTON button{};
  button.dwMask = THB_ICON | THB_TOOLTIP | THB_FLAGS;
  button.iId = id;
  button.hIcon = icon;
  std::wcsncpy(button.szTip, tip, std::size(button.szTip) - 1);
  button.dwFlags = shown ? THBF_ENABLED : THBF_HIDDEN;
  return button;
}

}  // namespace

UINT ThumbBar::ButtonCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
  return message;
}

std::optional<TMediaAction> ThumbBar::Clicked(WPARAM command) {
  if (HIWORD(command) != THBN_CLICKED) return std::nullopt;
  switch (LOWORD(command)) {
    case kPrevious:
      return TMediaAction::PreviousTrack;
    case kPlayPause:
      return TMediaAction::PlayPause;
    case kNext:
      return TMediaAction::NextTrack;
  }
  return std::nullopt;
}

void ThumbBar::Show(HWND window, TPlaybackState state) {
  if (unavailable_) return;
  window_ = window;
  state_ = state;
  if (!taskbar_) {
    // None is nothing to show: the taskbar's object waits for a state
    // that shows something.
    if (state == TPlaybackState::None) return;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(taskbar_.put()))) ||
        FAILED(taskbar_->HrInit())) {
      taskbar_.reset();
      unavailable_ = true;
      return;
    }
    previous_.reset(MakeIcon(TGlyph::Previous));
    play_.reset(MakeIcon(TGlyph::Play));
    pause_.reset(MakeIcon(TGlyph::Pause));
    next_.reset(MakeIcon(TGlyph::Next));
  }
  Apply();
}

void ThumbBar::ButtonRecreated() {
  added_ = false;
  if (taskbar_) Apply();
}

void ThumbBar::Apply() {
  const bool shown = state_ != TPlaybackState::None;
  const bool playing = state_ == TPlaybackState::Playing;
  THUMBBUTTON buttons[] = {
      Button(kPrevious, previous_.get(), L"上一首", shown),
      Button(kPlayPause, playing ? pause_.get() : play_.get(), playing ? L"暂停" : L"播放", shown),
      Button(kNext, next_.get(), L"下一首", shown),
  };
  // Added once per taskbar button; changed after. A taskbar that refuses
  // (its button not made yet) is asked again when it says it has made it.
  const UINT count = static_cast<UINT>(std::size(buttons));
  if (!added_) {
    added_ = SUCCEEDED(taskbar_->ThumbBarAddButtons(window_, count, buttons));
  } else {
    // Refused, the buttons stay as they were until the next change.
    taskbar_->ThumbBarUpdateButtons(window_, count, buttons);
  }
}
