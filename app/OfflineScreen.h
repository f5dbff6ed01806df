#pragma once
// The client's own screen over the body while its start page cannot be had:
// the logo, one line on what went wrong, a countdown to the next attempt and
// a button to try at once. When the time is up or the button is pressed it
// asks for the next attempt (OnRetry); it never makes one itself. While an
// attempt runs there is nothing to count down or to press. The countdown's
// timer runs only while the screen can be seen; the attempt's own timer runs
// regardless.

#include "ui/controls/FlatButton.h"
#include "ui/graphics/Picture.h"
#include "ui/components/WinControl.h"

class TOfflineScreen : public TWinControl {
 public:
  // `logo` is drawn above the message and must outlive the screen; `font` is
  // the one its texts are drawn in.
  TOfflineScreen(TComponent* owner, const TPicture& logo, const TFont& font);

  TFlatButton* ButtonRetry;
  TNotifyEvent OnRetry;

  // The last attempt failed with `status` (a network error or an HTTP
  // status); the next one is due in `delaySeconds`. Shows the screen.
  void ShowFailure(long status, int delaySeconds);
  // An attempt is on its way.
  void ShowAttempting();
  // The page is there: the screen goes, and its timers with it. The keyboard
  // focus, if its button had it, goes back to the form.
  void Hide();
  // The screen has left the screen (its form is minimized): the countdown
  // stops until the next failure is shown.
  void StopCountdown();

  // The line that says what went wrong; also the window's text, which is
  // what screen readers read of it.
  const AnsiString& Message() const { return message_; }
  // The line under it: the seconds left, or that an attempt is on its way.
  AnsiString Countdown() const;
  // Whether the next attempt's timer is set, and the countdown's.
  bool AttemptDue() const { return attemptDue_; }
  bool CountingDown() const { return countingDown_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  void PaintWindow(HDC dc) override;

 private:
  void ButtonRetryClick(TObject* sender);
  void SetMessage(const AnsiString& message);
  void ScheduleTick();
  void TimeUp();
  int SecondsLeft() const;
  void LayOut();

  const TPicture& logo_;
  TFont font_;
  AnsiString message_;
  DWORD due_ = 0;
  bool attemptDue_ = false;
  bool countingDown_ = false;
  RECT logoRect_{}, messageRect_{}, countdownRect_{};
};
