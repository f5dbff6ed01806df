// The caption-less window controller as the system meets it: its hit test,
// the hooks it puts into the message paths of the form, the title bar and
// the edges, and what it leaves behind when it goes.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <utility>

#include "nocaption/NoCaptionForm.h"
#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoCaptionFixture.h"

namespace {

using nocaption_test::Box;
using nocaption_test::NoCaptionTestForm;
using nocaption_test::WindowBox;

// Packs the two coordinates into the low and high words, the way WM_NCHITTEST carries a screen
// point. Only the low 16 bits of each value are kept.
LPARAM ScreenPoint(int x, int y) { return MAKELPARAM(x, y); }

// Calls the controller's HitTest directly with a hand-built message. No window procedure or hook
// is involved, so the answer is the controller's own.
int HitTestAt(const TNoCaptionForm& controller, int x, int y) {
  return controller.HitTest(TMessage{WM_NCHITTEST, 0, ScreenPoint(x, y), 0});
}

TEST(NoCaptionHitTest, BandsCornersAndCaption) {
  auto form = Make<NoCaptionTestForm>();
  TNoCaptionForm controller(form.get(), true, form->TitleBar, form->LeftEdge, form->RightEdge,
                            form->BottomEdge);
  // The band and caption numbers below are worked out for a 25-pixel title bar and a form without
  // a border. If either changes, these asserts fail before the table can give misleading results.
  ASSERT_EQ(25, form->TitleBar->Height());
  ASSERT_EQ(0, form->BorderWidth());

  struct Case {
    const char* what;
    Box form;
    bool maximized;
    int x, y;
    int expected;
  };
  // With this box the window covers x 100..555 and y 100..369. The left and top bands are the five
  // pixels 100..104, and the right and bottom bands are the four pixels 552..555 and 366..369. The
  // caption runs from y 105 to 124, the title bar's 25 rows from the top.
  const Box usual{100, 100, 456, 270};
  // Top and bottom bands overlap (y = 104 is in both), as do the left and
  // right ones of the narrow form.
  const Box flat{100, 100, 456, 8};
  // At eight pixels wide, the columns are 100..107. The left band reaches x 104 and the right band
  // starts there, so the case at 104 shows which band the hit test checks first.
  const Box narrow{100, 100, 8, 270};
  // Left of and above the primary monitor: the point's words are negative.
  const Box offScreen{-600, -400, 456, 270};
  // Each row is traced from its box. For example, off screen the right edge pixel is -600 + 456 -
  // 1 = -145, so the band is -148..-145 and -149 is body. These rows pass only if the hit test
  // reads the packed words back as signed values.
  const Case cases[] = {
      {"left band, innermost pixel", usual, false, 104, 200, HTLEFT},
      {"next to the left band, body", usual, false, 105, 200, HTNOWHERE},
      {"next to the left band, caption", usual, false, 105, 110, HTCAPTION},
      {"left band, outermost pixel", usual, false, 100, 200, HTLEFT},
      {"right band, innermost pixel", usual, false, 552, 200, HTRIGHT},
      {"next to the right band", usual, false, 551, 200, HTNOWHERE},
      {"right band, outermost pixel", usual, false, 555, 200, HTRIGHT},
      {"top band, innermost pixel", usual, false, 300, 104, HTTOP},
      {"under the top band: caption", usual, false, 300, 105, HTCAPTION},
      {"bottom band, innermost pixel", usual, false, 300, 366, HTBOTTOM},
      {"above the bottom band", usual, false, 300, 365, HTNOWHERE},
      {"top-left corner", usual, false, 104, 104, HTTOPLEFT},
      {"top-right corner", usual, false, 552, 104, HTTOPRIGHT},
      {"bottom-left corner", usual, false, 104, 366, HTBOTTOMLEFT},
      {"bottom-right corner", usual, false, 552, 366, HTBOTTOMRIGHT},
      {"window's own top-left pixel", usual, false, 100, 100, HTTOPLEFT},
      {"window's own bottom-right pixel", usual, false, 555, 369, HTBOTTOMRIGHT},
      {"caption, last row", usual, false, 300, 124, HTCAPTION},
      {"first row under the caption", usual, false, 300, 125, HTNOWHERE},
      {"caption, next to the right band", usual, false, 551, 110, HTCAPTION},
      {"flat: top-left wins over bottom-left", flat, false, 104, 104, HTTOPLEFT},
      {"flat: bottom-right wins over top-right", flat, false, 552, 104, HTBOTTOMRIGHT},
      {"flat: top wins over bottom", flat, false, 300, 104, HTTOP},
      {"narrow: left wins over right", narrow, false, 104, 200, HTLEFT},
      {"off screen: left band", offScreen, false, -596, -300, HTLEFT},
      {"off screen: next to the left band, caption", offScreen, false, -595, -390, HTCAPTION},
      {"off screen: right band", offScreen, false, -148, -300, HTRIGHT},
      {"off screen: next to the right band", offScreen, false, -149, -300, HTNOWHERE},
      {"off screen: top band", offScreen, false, -300, -396, HTTOP},
      {"off screen: bottom band", offScreen, false, -300, -134, HTBOTTOM},
      {"off screen: top-right corner", offScreen, false, -148, -396, HTTOPRIGHT},
      {"off screen: bottom-left corner", offScreen, false, -596, -134, HTBOTTOMLEFT},
      {"off screen: caption, last row", offScreen, false, -300, -376, HTCAPTION},
      {"off screen: first row under the caption", offScreen, false, -300, -375, HTNOWHERE},
      // Maximized, the form sits at the screen's origin; nothing there moves
      // or sizes it.
      {"maximized: top-left corner", usual, true, 0, 0, HTNOWHERE},
      {"maximized: left band", usual, true, 2, 300, HTNOWHERE},
      {"maximized: top band", usual, true, 300, 2, HTNOWHERE},
      {"maximized: caption", usual, true, 300, 10, HTNOWHERE},
  };
  // SCOPED_TRACE names the failing row, since one loop runs every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->SetBounds(c.form.Left, c.form.Top, c.form.Width, c.form.Height);
    // The bounds must really reach the window before hit testing. Otherwise a move refused by the
    // system would show up as a wrong hit code.
    ASSERT_EQ(c.form, WindowBox(form->Handle()));
    // Maximize is undone right after the check, so the next row starts from a restored form.
    if (c.maximized) controller.Maximize();
    EXPECT_EQ(c.expected, HitTestAt(controller, c.x, c.y)) << "at " << c.x << "," << c.y;
    if (c.maximized) controller.Restore();
  }
}

// A form with logs in the message paths of all its hooked controls, put there
// before the controller so that they are what the controller hands on to.
class NoCaptionHooks : public testing::TestWithParam<bool> {
 protected:
  // The members are initialized before this body runs, so the recorders are already in each
  // message path when the controller hooks in on top of them. The test parameter is passed as the
  // controller's resizable flag.
  NoCaptionHooks() {
    controller_ =
        std::make_unique<TNoCaptionForm>(form_.get(), GetParam(), form_->TitleBar, form_->LeftEdge,
                                         form_->RightEdge, form_->BottomEdge);
  }

  // Declared first because every recorder below dereferences the form. Members are destroyed in
  // reverse order, so controller_ goes before the recorders and the form, and its hooks come out
  // before what lies under them.
  Owned<NoCaptionTestForm> form_ = Make<NoCaptionTestForm>();
  MessageRecorder formLog_{*form_};
  MessageRecorder titleLog_{*form_->TitleBar};
  MessageRecorder leftLog_{*form_->LeftEdge};
  MessageRecorder rightLog_{*form_->RightEdge};
  MessageRecorder bottomLog_{*form_->BottomEdge};
  std::unique_ptr<TNoCaptionForm> controller_;
};

// What a window answers to WM_NCHITTEST: kPassed is the saved procedure's
// own answer, anything else is what the hook itself answers.
constexpr int kPassed = 1000;

TEST_P(NoCaptionHooks, HitTestsThroughTheSystem) {
  const bool resizable = GetParam();
  struct Case {
    const char* what;
    int x, y;
    // The answers of the form, the title bar, and the left, right and bottom
    // edges; the form's sizing answers only when resizable.
    int form, title, left, right, bottom;
  };
  // With a fixed-size form, the form's sizing answers become kPassed: its hook hands those points
  // on to the saved procedure.
  auto size = [resizable](int code) { return resizable ? code : kPassed; };
  // Short names keep the table readable. T is the hook answering HTTRANSPARENT, so the system
  // looks at the window beneath, and P is the point being handed on.
  const int T = HTTRANSPARENT, P = kPassed;
  // The title bar is transparent over the caption, the top band and the side bands, so those
  // points fall through to the form. Each edge is transparent only in its own band and corners.
  const Case cases[] = {
      {"caption", 300, 110, HTCAPTION, T, P, P, P},
      {"body", 300, 200, P, P, P, P, P},
      {"left", 102, 200, size(HTLEFT), T, T, P, T},
      {"right", 553, 200, size(HTRIGHT), T, P, T, T},
      {"top", 300, 102, size(HTTOP), T, P, P, P},
      {"bottom", 300, 368, size(HTBOTTOM), P, P, P, T},
      {"top-left", 102, 102, size(HTTOPLEFT), T, T, P, P},
      {"top-right", 553, 102, size(HTTOPRIGHT), T, P, T, P},
      {"bottom-left", 102, 368, size(HTBOTTOMLEFT), P, T, P, T},
      {"bottom-right", 553, 368, size(HTBOTTOMRIGHT), P, P, T, T},
  };
  struct Hooked {
    const char* name;
    TWinControl* control;
    MessageRecorder* log;
    // A pointer to member that picks this control's column out of a Case row; it is read back with
    // c.*h.answer.
    int Case::*answer;
  };
  const Hooked hooked[] = {
      {"form", form_.get(), &formLog_, &Case::form},
      {"title bar", form_->TitleBar, &titleLog_, &Case::title},
      {"left edge", form_->LeftEdge, &leftLog_, &Case::left},
      {"right edge", form_->RightEdge, &rightLog_, &Case::right},
      {"bottom edge", form_->BottomEdge, &bottomLog_, &Case::bottom},
  };
  // Every point goes to every hooked control through SendMessageW, so the answer comes from the
  // whole chain: hook, then recorder, then the control's own procedure.
  for (const Case& c : cases) {
    for (const Hooked& h : hooked) {
      SCOPED_TRACE(testing::Message() << c.what << " on the " << h.name);
      HWND window = h.control->Handle();
      const LPARAM point = ScreenPoint(c.x, c.y);
      // Cleared before each send so the count covers this message alone.
      h.log->Clear();
      const LRESULT answer = SendMessageW(window, WM_NCHITTEST, 0, point);
      const int expected = c.*h.answer;
      // A handed-on message must reach the recorder exactly once with its point unchanged, and the
      // answer must be the default one. A consumed message never reaches the recorder.
      if (expected == kPassed) {
        const LRESULT own = DefWindowProcW(window, WM_NCHITTEST, 0, point);
        EXPECT_EQ(own, answer);
        // HTLEFT through HTBOTTOMRIGHT are the sizing codes. This check keeps a handed-on answer
        // apart from any sizing answer the hook itself could have given.
        EXPECT_FALSE(own >= HTLEFT && own <= HTBOTTOMRIGHT) << own;
        ASSERT_EQ(1, h.log->Count(WM_NCHITTEST));
        EXPECT_EQ(point, h.log->Last(WM_NCHITTEST)->LParam);
      } else {
        EXPECT_EQ(expected, answer);
        EXPECT_EQ(0, h.log->Count(WM_NCHITTEST));
      }
    }
  }
}

// WM_USER + 1 stands for a message no hook handles. It must arrive exactly once at each recorder,
// with its wParam 7 and lParam 9 intact.
TEST_P(NoCaptionHooks, HandsOnWhatTheyDoNotConsume) {
  for (auto [control, log] : {std::pair<TWinControl*, MessageRecorder*>{form_.get(), &formLog_},
                              {form_->TitleBar, &titleLog_},
                              {form_->LeftEdge, &leftLog_},
                              {form_->RightEdge, &rightLog_},
                              {form_->BottomEdge, &bottomLog_}}) {
    log->Clear();
    SendMessageW(control->Handle(), WM_USER + 1, 7, 9);
    ASSERT_EQ(1, log->Count(WM_USER + 1));
    EXPECT_EQ(7u, log->Last(WM_USER + 1)->WParam);
    EXPECT_EQ(9, log->Last(WM_USER + 1)->LParam);
  }
  // The title bar's resizing is the controller's: it lays out the buttons
  // and nothing behind it hears of it.
  titleLog_.Clear();
  // A WM_SIZE sent straight to the title bar, with its 456 by 25 size, must stop at the
  // controller.
  SendMessageW(form_->TitleBar->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(456, 25));
  EXPECT_EQ(0, titleLog_.Count(WM_SIZE));
}

// Runs each hook test twice, with the controller's resizable flag false and true. The name
// generator gives the instances readable names instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Resizable, NoCaptionHooks, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Resizable" : "FixedSize";
                         });

TEST(NoCaptionLifetime, HooksGoInAndComeOutAgain) {
  struct Case {
    const char* what;
    bool edges;
  };
  // Edges may be passed as null, and then their controls must be left alone.
  for (const Case c : {Case{"with edges", true}, Case{"without edges", false}}) {
    SCOPED_TRACE(c.what);
    auto form = Make<NoCaptionTestForm>();
    TWinControl* controls[] = {form.get(), form->TitleBar, form->LeftEdge, form->RightEdge,
                               form->BottomEdge};
    // One saved procedure per entry of controls, taken before the controller exists.
    TWndMethod original[5];
    for (int i = 0; i < 5; ++i) original[i] = controls[i]->WindowProc;
    HWND window = form->Handle();
    const LONG boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The form starts without minimize and maximize boxes, so the check after construction shows
    // the controller adding them.
    ASSERT_EQ(0, GetWindowLongW(window, GWL_STYLE) & boxes);

    auto controller = std::make_unique<TNoCaptionForm>(
        form.get(), true, form->TitleBar, c.edges ? form->LeftEdge : nullptr,
        c.edges ? form->RightEdge : nullptr, c.edges ? form->BottomEdge : nullptr);
    EXPECT_EQ(boxes, GetWindowLongW(window, GWL_STYLE) & boxes);
    for (int i = 0; i < 5; ++i) {
      // Index 0 is the form and 1 the title bar, and both are always hooked. The three edges are
      // hooked only when they were passed.
      const bool hooked = i < 2 || c.edges;
      EXPECT_EQ(hooked, !(controls[i]->WindowProc == original[i])) << "control " << i;
    }
    // Attaches the controller's click handlers, so the test can check whether they survive its
    // destruction.
    controller->SetTitleButtons(form->CloseButton, form->MinButton, form->MaxButton, nullptr, true);
    const TNotifyEvent closeClick = form->CloseButton->OnClick;
    const TNotifyEvent minClick = form->MinButton->OnClick;
    const TNotifyEvent maxClick = form->MaxButton->OnClick;

    // Destroying the controller must put back every saved procedure and leave the controls it
    // never hooked as they were.
    controller.reset();
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(controls[i]->WindowProc == original[i]) << "control " << i;
    }
    // Nothing else is undone.
    EXPECT_TRUE(form->CloseButton->OnClick == closeClick);
    EXPECT_TRUE(form->MinButton->OnClick == minClick);
    EXPECT_TRUE(form->MaxButton->OnClick == maxClick);
    // The boxes added at construction stay on the window.
    EXPECT_EQ(boxes, GetWindowLongW(window, GWL_STYLE) & boxes);
    // The system's messages no longer reach the controller.
    const LPARAM caption = ScreenPoint(300, 110);
    // Sent through the system, the form's hit test over the caption now matches the default
    // answer.
    EXPECT_EQ(DefWindowProcW(window, WM_NCHITTEST, 0, caption),
              SendMessageW(window, WM_NCHITTEST, 0, caption));
    // The title bar now answers HTCLIENT at the caption point, where its hook had answered
    // HTTRANSPARENT.
    EXPECT_EQ(HTCLIENT, SendMessageW(form->TitleBar->Handle(), WM_NCHITTEST, 0, caption));
  }
}

}  // namespace
