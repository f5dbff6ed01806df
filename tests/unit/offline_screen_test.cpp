// The client's offline screen on a form of its own: its texts as Unicode
// whatever the system's code page (ctest runs this under code pages 936 and
// 1252), its two timers (the next attempt's, and the countdown's only while
// it can be seen), and its button, reached by Tab and pressed by the mouse,
// Enter and Space, which waits while an attempt runs.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/OfflineScreen.h"
#include "tests/support/LayerInput.h"
#include "tests/support/LayerScreen.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "ui/components/Application.h"
#include "ui/components/Form.h"

namespace {

constexpr long kDownloadFailure = static_cast<long>(0x800C0008);

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

class OfflineScreen : public testing::Test {
 protected:
  void SetUp() override {
    MoveMouse(POINT{700, 600});
    logo_.LoadFromResource(GetModuleHandleW(nullptr), "LOGO");
    form_ = Make<TForm>();
    form_->SetBounds(200, 150, 454, 268);
    form_->Font.Height = -12;
    form_->Font.Name = "宋体";
    form_->Font.Charset = ANSI_CHARSET;
    screen_ = new TOfflineScreen(form_.get(), logo_, form_->Font);
    screen_->SetBounds(0, 25, 454, 243);
    screen_->SetParent(form_.get());
    screen_->OnRetry = TNotifyEvent(this, &OfflineScreen::Retried);
    form_->Show();
    ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(form_->Handle()); }));
  }

  // Hands a key to the thread as the keyboard does: through the message
  // loop, to the window with the focus.
  void Key(UINT message, WPARAM key) {
    ASSERT_TRUE(PostMessageW(GetFocus() ? GetFocus() : form_->Handle(), message, key, 0));
    ASSERT_TRUE(PumpPending());
  }
  void Press(WPARAM key) {
    Key(WM_KEYDOWN, key);
    Key(WM_KEYUP, key);
  }

  void Retried(TObject* sender) {
    ++retries_;
    EXPECT_EQ(sender, screen_);
  }

  TPicture logo_;
  Owned<TForm> form_;
  TOfflineScreen* screen_ = nullptr;
  int retries_ = 0;
};

TEST_F(OfflineScreen, SaysWhatWentWrongInItsWindowText) {
  screen_->ShowFailure(kDownloadFailure, 2);
  EXPECT_EQ(WindowText(screen_->Handle()), L"无法连接到服务器，请检查网络连接。");
  screen_->ShowFailure(503, 4);
  EXPECT_EQ(WindowText(screen_->Handle()), L"服务器返回错误（HTTP 503），暂时无法收听。");
  EXPECT_EQ(WindowText(screen_->ButtonRetry->Handle()), L"立即重试");
  EXPECT_EQ(screen_->Countdown(), AnsiString("4 秒后自动重试"));
  screen_->ShowAttempting();
  EXPECT_EQ(screen_->Countdown(), AnsiString("正在连接…"));
}

TEST_F(OfflineScreen, CountsDownOnlyWhileItCanBeSeen) {
  screen_->ShowFailure(kDownloadFailure, 30);
  EXPECT_TRUE(screen_->AttemptDue());
  EXPECT_TRUE(screen_->CountingDown());
  screen_->StopCountdown();
  EXPECT_TRUE(screen_->AttemptDue());
  EXPECT_FALSE(screen_->CountingDown());

  // Failing while its form is off the screen: the attempt is due all the same.
  form_->SetVisible(false);
  screen_->ShowFailure(kDownloadFailure, 30);
  EXPECT_TRUE(screen_->AttemptDue());
  EXPECT_FALSE(screen_->CountingDown());

  screen_->ShowAttempting();
  EXPECT_FALSE(screen_->AttemptDue());
  screen_->Hide();
  EXPECT_FALSE(IsWindowVisible(screen_->Handle()));
  EXPECT_FALSE(screen_->AttemptDue());
  EXPECT_FALSE(screen_->CountingDown());
}

TEST_F(OfflineScreen, AsksForTheNextAttemptOnceItIsDue) {
  screen_->ShowFailure(kDownloadFailure, 1);
  EXPECT_EQ(screen_->Countdown(), AnsiString("1 秒后自动重试"));
  const DWORD shown = GetTickCount();
  ASSERT_TRUE(PumpUntil([&] { return retries_ > 0; }, 5000));
  EXPECT_GE(GetTickCount() - shown, 900u);
  EXPECT_FALSE(screen_->AttemptDue());
  EXPECT_FALSE(screen_->CountingDown());
  // Once: the client's next failure sets the next one.
  PumpUntil([&] { return retries_ > 1; }, 1500);
  EXPECT_EQ(retries_, 1);
}

TEST_F(OfflineScreen, TheButtonIsReachedByTabAndPressedByMouseEnterAndSpace) {
  screen_->ShowFailure(kDownloadFailure, 60);
  TFlatButton* button = screen_->ButtonRetry;
  SetFocus(form_->Handle());
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), button->Handle());
  // The one tab stop: Tab stays on it.
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), button->Handle());

  Press(VK_RETURN);
  EXPECT_EQ(retries_, 1);
  Key(WM_KEYDOWN, VK_SPACE);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(retries_, 1);  // a push button clicks when the key comes up
  Key(WM_KEYUP, VK_SPACE);
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(retries_, 2);

  RECT area;
  GetWindowRect(button->Handle(), &area);
  MoveMouse(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return button->Hovered(); }));
  ClickLeft();
  ASSERT_TRUE(PumpUntil([&] { return retries_ == 3; }));
}

TEST_F(OfflineScreen, TheButtonWaitsWhileAnAttemptRuns) {
  screen_->ShowFailure(kDownloadFailure, 60);
  SetFocus(screen_->ButtonRetry->Handle());
  screen_->ShowAttempting();
  EXPECT_FALSE(screen_->ButtonRetry->Enabled());
  Press(VK_RETURN);
  Press(VK_SPACE);
  EXPECT_TRUE(screen_->ButtonRetry->PostClick());
  ASSERT_TRUE(PumpPending());
  EXPECT_EQ(retries_, 0);

  screen_->ShowFailure(kDownloadFailure, 60);
  EXPECT_TRUE(screen_->ButtonRetry->Enabled());
  EXPECT_TRUE(screen_->ButtonRetry->PostClick());
  ASSERT_TRUE(PumpPending());
  EXPECT_EQ(retries_, 1);
}

TEST_F(OfflineScreen, WithoutItTabLeavesTheKeyAlone) {
  screen_->Hide();
  SetFocus(form_->Handle());
  MSG tab{form_->Handle(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_FALSE(TWinControl::PreTranslate(tab));
  EXPECT_EQ(GetFocus(), form_->Handle());
}

}  // namespace
