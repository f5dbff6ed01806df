// The main form while its page is missing (ctest points this program's
// requests at a closed port): the failure brings the offline screen, and
// each reason to try again at once (the network back, the machine awake
// again, F5) brings an attempt at once, long before the screen's own
// schedule. The system's own notifications cannot be had here (Wine's
// NotifyAddrChange never fires): these are the messages they come as.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "app/OfflineScreen.h"
#include "app/UnitMain.h"
#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "ui/components/Application.h"

namespace {

TOfflineScreen* OfflineScreenOf(const TFormMain& form) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (auto* screen = dynamic_cast<TOfflineScreen*>(form.Components(i))) return screen;
  }
  return nullptr;
}

// The screen's countdown, as it reads: "N 秒后自动重试".
int SecondsShown(const TOfflineScreen& screen) { return std::atoi(screen.Countdown().c_str()); }

struct Reason {
  const char* name;
  std::function<void(TFormMain&)> give;
};

class PageRecovery : public testing::TestWithParam<Reason> {
 protected:
  void SetUp() override {
    form_ = Make<TFormMain>();
    form_->Show();
    // The first attempt fails at once: the second is 2 s away.
    ASSERT_TRUE(PumpUntil([&] {
      screen_ = OfflineScreenOf(*form_);
      return screen_ && screen_->Visible() && screen_->AttemptDue();
    }));
    ASSERT_EQ(SecondsShown(*screen_), 2);
  }

  Owned<TFormMain> form_;
  TOfflineScreen* screen_ = nullptr;
};

TEST_P(PageRecovery, TriesAtOnceWhileThePageIsMissing) {
  const DWORD given = GetTickCount();
  GetParam().give(*form_);
  // The attempt it brought has failed too: the one after is 4 s away, and
  // this came sooner than the 2 s that the schedule had left.
  ASSERT_TRUE(PumpUntil([&] { return screen_->AttemptDue() && SecondsShown(*screen_) == 4; }));
  EXPECT_LT(GetTickCount() - given, 1900u);
}

INSTANTIATE_TEST_SUITE_P(Reasons, PageRecovery,
                         testing::Values(Reason{"NetworkChanged",
                                                [](TFormMain& form) {
                                                  PostMessageW(form.Handle(),
                                                               TFormMain::NetworkChanged, 0, 0);
                                                }},
                                         Reason{"ResumedFromSleep",
                                                [](TFormMain& form) {
                                                  PostMessageW(form.Handle(), WM_POWERBROADCAST,
                                                               PBT_APMRESUMEAUTOMATIC, 0);
                                                }},
                                         Reason{"F5",
                                                [](TFormMain&) {
                                                  // The screen's button has the keyboard, as after
                                                  // a click.
                                                  PostMessageW(GetFocus(), WM_KEYDOWN, VK_F5, 0);
                                                  PostMessageW(GetFocus(), WM_KEYUP, VK_F5, 0);
                                                }}),
                         [](const testing::TestParamInfo<Reason>& info) {
                           return info.param.name;
                         });

// Going to sleep is no reason: the attempt keeps its time.
TEST_F(PageRecovery, GoingToSleepIsNoReason) {
  PostMessageW(form_->Handle(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  ASSERT_TRUE(PumpPending());
  EXPECT_TRUE(screen_->AttemptDue());
  EXPECT_LE(SecondsShown(*screen_), 2);
}

}  // namespace
