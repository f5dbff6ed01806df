#include "app/OfflineScreen.h"

#include <string>

#include "app/PageAttempts.h"
#include "ui/text/CodePage.h"
#include "ui/win/Scoped.h"

namespace {

constexpr UINT_PTR kAttemptTimer = 1, kCountdownTimer = 2;

// The frame's dark skin: the title bar's lower shades and its buttons'.
constexpr TColor kBackground = RGB(24, 25, 28);
constexpr TColor kMessageColor = RGB(230, 230, 233);
constexpr TColor kCountdownColor = RGB(150, 151, 156);
constexpr TColor kButtonFace = RGB(46, 47, 52);
constexpr TColor kButtonHot = RGB(66, 67, 73);
constexpr TColor kButtonDown = RGB(34, 35, 39);
constexpr TColor kButtonFrame = RGB(82, 83, 90);
constexpr TColor kButtonText = RGB(178, 179, 184);
constexpr TColor kButtonHotText = RGB(250, 250, 250);
constexpr TColor kButtonDisabledText = RGB(96, 97, 102);

AnsiString FailureText(long status) {
  if (status == PageAttempts::kNoAnswer) return "服务器没有响应，暂时无法收听。";
  if (status >= 400 && status <= 999) {
    return AnsiString("服务器返回错误（HTTP ") + std::to_string(status) + "），暂时无法收听。";
  }
  return "无法连接到服务器，请检查网络连接。";
}

}  // namespace

TOfflineScreen::TOfflineScreen(TComponent* owner, const TPicture& logo, const TFont& font)
    : TWinControl(owner), logo_(logo), font_(font) {
  SetColor(kBackground);
  ButtonRetry = new TFlatButton(this);
  ButtonRetry->SetCaption("立即重试");
  ButtonRetry->Font = font;
  ButtonRetry->Font.Color = kButtonText;
  ButtonRetry->SetColor(kButtonFace);
  ButtonRetry->HotColor = kButtonHot;
  ButtonRetry->DownColor = kButtonDown;
  ButtonRetry->FrameColor = kButtonFrame;
  ButtonRetry->HotFontColor = kButtonHotText;
  ButtonRetry->DisabledFontColor = kButtonDisabledText;
  ButtonRetry->OnClick = TNotifyEvent(this, &TOfflineScreen::ButtonRetryClick);
  ButtonRetry->SetParent(this);
}

void TOfflineScreen::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Its button is one of the form's tab stops.
  params.ExStyle |= WS_EX_CONTROLPARENT;
  params.Caption = message_;
}

void TOfflineScreen::SetMessage(const AnsiString& message) {
  message_ = message;
  if (HandleAllocated()) SetWindowTextW(Handle(), AnsiToWide(message_).c_str());
}

void TOfflineScreen::ShowFailure(long status, int delaySeconds) {
  SetMessage(FailureText(status));
  // KillTimer fails only where there is no such timer: what it is for.
  KillTimer(Handle(), kCountdownTimer);
  due_ = GetTickCount() + static_cast<DWORD>(delaySeconds) * 1000;
  attemptDue_ =
      SetTimer(Handle(), kAttemptTimer, static_cast<UINT>(delaySeconds) * 1000, nullptr) != 0;
  countingDown_ = false;
  ButtonRetry->SetEnabled(true);
  SetVisible(true);
  // Counted down only where it can be seen: not while the form is minimized.
  if (IsWindowVisible(Handle())) ScheduleTick();
  Invalidate();
}

void TOfflineScreen::Hide() {
  ShowAttempting();
  if (HWND focus = GetFocus(); focus && IsChild(Handle(), focus)) SetFocus(GetParent(Handle()));
  SetVisible(false);
}

void TOfflineScreen::ShowAttempting() {
  // (Fail only where there is no such timer.)
  KillTimer(Handle(), kAttemptTimer);
  KillTimer(Handle(), kCountdownTimer);
  attemptDue_ = countingDown_ = false;
  ButtonRetry->SetEnabled(false);
  Invalidate();
}

void TOfflineScreen::StopCountdown() {
  if (HandleAllocated()) KillTimer(Handle(), kCountdownTimer);  // none is fine too
  countingDown_ = false;
}

int TOfflineScreen::SecondsLeft() const {
  // Wraps as GetTickCount does, every 49.7 days.
  const auto left = static_cast<long>(due_ - GetTickCount());
  return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

AnsiString TOfflineScreen::Countdown() const {
  // At zero the attempt is a moment away: it is on its way.
  if (!attemptDue_ || SecondsLeft() == 0) return "正在连接…";
  return std::to_string(SecondsLeft()) + " 秒后自动重试";
}

// One tick when the shown number of seconds changes, not more often.
void TOfflineScreen::ScheduleTick() {
  const auto left = static_cast<long>(due_ - GetTickCount());
  if (left <= 0) return StopCountdown();
  const UINT untilNext = left % 1000 ? static_cast<UINT>(left % 1000) : 1000;
  countingDown_ = SetTimer(Handle(), kCountdownTimer, untilNext, nullptr) != 0;
}

void TOfflineScreen::TimeUp() {
  KillTimer(Handle(), kAttemptTimer);  // it has fired: once is all it is for
  StopCountdown();
  attemptDue_ = false;
  OnRetry(this);
}

void TOfflineScreen::ButtonRetryClick(TObject*) { OnRetry(this); }

void TOfflineScreen::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_TIMER:
      if (message.WParam == kAttemptTimer) {
        TimeUp();
      } else if (message.WParam == kCountdownTimer) {
        InvalidateRect(Handle(), &countdownRect_, FALSE);  // the window exists: cannot fail
        ScheduleTick();
      }
      return;
    case WM_SIZE:
      TWinControl::WndProc(message);
      LayOut();
      return;
  }
  TWinControl::WndProc(message);
}

// From the top, centred as a whole: the logo, the message, the countdown and
// the button, spaced by the font's height.
void TOfflineScreen::LayOut() {
  const int line = font_.TextHeight();
  const int width = ClientWidth();
  const int buttonHeight = line * 2;
  const int total = logo_.Height() + line + line + line / 2 + line + line + buttonHeight;
  int top = (ClientHeight() - total) / 2;
  logoRect_ = {(width - logo_.Width()) / 2, top, (width + logo_.Width()) / 2, top + logo_.Height()};
  top = logoRect_.bottom + line;
  messageRect_ = {0, top, width, top + line};
  top = messageRect_.bottom + line / 2;
  countdownRect_ = {0, top, width, top + line};
  top = countdownRect_.bottom + line;
  const int buttonWidth = line * 8;
  ButtonRetry->SetBounds((width - buttonWidth) / 2, top, buttonWidth, buttonHeight);
}

void TOfflineScreen::PaintWindow(HDC dc) {
  TWinControl::PaintWindow(dc);
  logo_.Draw(dc, logoRect_);
  UniqueGdi<HFONT> font(font_.Create());
  ScopedSelect selected(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  auto line = [dc](const AnsiString& text, TColor color, RECT rect) {
    SetTextColor(dc, ColorToRGB(color));
    std::wstring wide = AnsiToWide(text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
              DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  };
  line(message_, kMessageColor, messageRect_);
  line(Countdown(), kCountdownColor, countdownRect_);
}
