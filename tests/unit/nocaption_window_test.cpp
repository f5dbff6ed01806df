// What the caption-less window controller does to the form's window: the
// title buttons' places and actions, maximizing and restoring by button and
// by double-click on the title bar.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "nocaption/NoCaptionForm.h"
#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoCaptionFixture.h"
#include "ui/components/Application.h"

namespace {

using nocaption_test::Box;
using nocaption_test::NoCaptionTestForm;
using nocaption_test::StoredBox;
using nocaption_test::WindowBox;
using nocaption_test::WorkArea;

// These are the hints the controller gives the maximize control: kRestoreHint while maximized and
// kMaximizeHint once restored. kUntouchedHint is set only by the tests, to show the controller
// left the hint alone.
const char kRestoreHint[] = "还原";
const char kMaximizeHint[] = "最大化";
const char kUntouchedHint[] = "未动";

// Where the fixture creates the form, 456 wide. A restore after maximizing a fresh form comes back
// here, and this width puts the close button at 456 - 10 - 33.
const Box kMadeAt{NoCaptionTestForm::kLeft, NoCaptionTestForm::kTop, NoCaptionTestForm::kWidth,
                  NoCaptionTestForm::kHeight};

// A click handler that only counts.
class ClickCounter : public TObject {
 public:
  // Derives from TObject so a TNotifyEvent can bind it. Each Event() call builds a new event, and
  // the tests compare events with ==.
  void Clicked(TObject*) { ++Count; }
  TNotifyEvent Event() { return TNotifyEvent(this, &ClickCounter::Clicked); }
  int Count = 0;
};

// Where the system has a child window, in its parent's client coordinates.
Box PlaceInParent(HWND window) {
  // GetWindowRect gives screen coordinates. MapWindowPoints treats the RECT as its two corner
  // POINTs and moves both into the parent's client area.
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

class NoCaptionWindow : public testing::Test {
 protected:
  // Always resizable and with all three edges. Each test decides whether to set up recorders
  // before calling this.
  void Attach() {
    controller_ = std::make_unique<TNoCaptionForm>(
        form_.get(), true, form_->TitleBar, form_->LeftEdge, form_->RightEdge, form_->BottomEdge);
  }
  // Where the form is, as the system and the layer see it; they must agree.
  Box FormBox() {
    // Records a failure if the system's window rectangle and the bounds the layer stores drift
    // apart, but still returns the system's rectangle.
    EXPECT_EQ(WindowBox(form_->Handle()), StoredBox(*form_));
    return WindowBox(form_->Handle());
  }
  void SendToTitle(UINT msg, LPARAM point) {
    // A non-client double-click carries the hit code in wParam, as the system sends it, with
    // HTCAPTION for the title. Other messages get 0.
    SendMessageW(form_->TitleBar->Handle(), msg, msg == WM_NCLBUTTONDBLCLK ? HTCAPTION : 0, point);
  }

  Owned<NoCaptionTestForm> form_ = Make<NoCaptionTestForm>();
  // Made only by the tests that need them, and before Attach, so they sit under the controller's
  // hooks and show what it hands on.
  std::unique_ptr<MessageRecorder> formLog_, titleLog_;
  std::unique_ptr<TNoCaptionForm> controller_;
};

TEST_F(NoCaptionWindow, ButtonsLineUpFromTheTitleBarsEnd) {
  // With the form 454 wide the title bar is too, so the first button's left is 454 - 10 - 33 =
  // 411, and each further button sits 33 to the left.
  form_->SetWidth(454);
  ASSERT_EQ(454, form_->TitleBar->Width());
  struct Case {
    const char* what;
    bool close, min, max, extra;
    int closeLeft, minLeft, maxLeft, extraLeft;
  };
  // Unplaced controls keep where the form put them.
  const int close0 = NoCaptionTestForm::kCloseLeft, min0 = NoCaptionTestForm::kMinLeft;
  const int max0 = NoCaptionTestForm::kMaxLeft, extra0 = NoCaptionTestForm::kExtraLeft;
  // Close takes the rightmost slot, then maximize, then minimize. The extra control goes 50 left
  // of the last placed button: 345 - 50 = 295 with all four, or 411 - 50 = 361 when one button is
  // placed.
  const Case cases[] = {
      {"close and minimize", true, true, false, false, 411, 378, max0, extra0},
      {"all four", true, true, true, true, 411, 345, 378, 295},
      {"no close button", false, true, false, true, close0, 411, max0, 361},
      {"maximize and extra", false, false, true, true, close0, min0, 411, 361},
      {"none", false, false, false, false, close0, min0, max0, extra0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from the fixture's spots, so an unplaced control is checked against its own
    // starting left.
    form_->CloseButton->SetLeft(close0);
    form_->MinButton->SetLeft(min0);
    form_->MaxButton->SetLeft(max0);
    form_->ExtraControl->SetLeft(extra0);
    // A fresh controller for each row. It is reset at the end of the row, so no two controllers
    // are ever hooked at once.
    Attach();
    controller_->SetTitleButtons(
        c.close ? form_->CloseButton : nullptr, c.min ? form_->MinButton : nullptr,
        c.max ? form_->MaxButton : nullptr, c.extra ? form_->ExtraControl : nullptr, true);
    EXPECT_EQ(c.closeLeft, form_->CloseButton->Left());
    EXPECT_EQ(c.minLeft, form_->MinButton->Left());
    EXPECT_EQ(c.maxLeft, form_->MaxButton->Left());
    EXPECT_EQ(c.extraLeft, form_->ExtraControl->Left());
    for (TWinControl* button :
         {form_->CloseButton, form_->MinButton, form_->MaxButton, form_->ExtraControl}) {
      EXPECT_EQ(NoCaptionTestForm::kButtonTop, button->Top());
      // The system's placement must match the stored bounds, for placed and unplaced controls
      // alike.
      EXPECT_EQ(StoredBox(*button), PlaceInParent(button->Handle()));
    }
    controller_.reset();
  }
}

TEST_F(NoCaptionWindow, ButtonsFollowTheTitleBarsWidth) {
  Attach();
  // With no maximize control passed, minimize takes the slot right next to close.
  controller_->SetTitleButtons(form_->CloseButton, form_->MinButton, nullptr, nullptr, true);
  for (int width : {600, 300, 456}) {
    SCOPED_TRACE(width);
    // The form's WM_SIZE resizes the alTop title bar, whose WM_SIZE lays out.
    form_->SetWidth(width);
    ASSERT_EQ(width, form_->TitleBar->Width());
    // At width 600, for example, close sits at 557 and minimize at 524.
    EXPECT_EQ(width - 10 - 33, form_->CloseButton->Left());
    EXPECT_EQ(width - 10 - 66, form_->MinButton->Left());
    EXPECT_EQ(NoCaptionTestForm::kButtonTop, form_->CloseButton->Top());
  }
}

TEST_F(NoCaptionWindow, ResizingBeforeTheButtonsAreKnownPlacesNothing) {
  Attach();
  form_->SetWidth(600);
  ASSERT_EQ(600, form_->TitleBar->Width());
  // Without SetTitleButtons there is nothing to lay out, even on an explicit WM_SIZE to the title
  // bar.
  SendMessageW(form_->TitleBar->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 25));
  EXPECT_EQ(NoCaptionTestForm::kCloseLeft, form_->CloseButton->Left());
  EXPECT_EQ(NoCaptionTestForm::kMinLeft, form_->MinButton->Left());
  EXPECT_EQ(NoCaptionTestForm::kMaxLeft, form_->MaxButton->Left());
  EXPECT_EQ(NoCaptionTestForm::kExtraLeft, form_->ExtraControl->Left());
}

TEST_F(NoCaptionWindow, HandlersAreAttachedOnlyWhenAsked) {
  ClickCounter sentinel;
  TControl* buttons[] = {form_->CloseButton, form_->MinButton, form_->MaxButton,
                         form_->ExtraControl};
  // Handlers set beforehand must survive a SetTitleButtons call whose last argument is false.
  for (TControl* button : buttons) button->OnClick = sentinel.Event();

  Attach();
  controller_->SetTitleButtons(form_->CloseButton, form_->MinButton, form_->MaxButton,
                               form_->ExtraControl, false);
  for (TControl* button : buttons) EXPECT_TRUE(button->OnClick == sentinel.Event());
  // Recorded all the same: placed, and the maximize control gets its hints.
  EXPECT_EQ(456 - 10 - 33, form_->CloseButton->Left());
  // With all four recorded, the extra control goes 50 left of minimize: 456 - 10 - 99 - 50 = 297.
  EXPECT_EQ(456 - 10 - 3 * 33 - 50, form_->ExtraControl->Left());
  controller_->Maximize();
  EXPECT_EQ(AnsiString(kRestoreHint), form_->MaxButton->Hint());
  // Restored so the second call below starts from an unmaximized form.
  controller_->Restore();

  // With true, the three buttons get the controller's own click methods.
  controller_->SetTitleButtons(form_->CloseButton, form_->MinButton, form_->MaxButton,
                               form_->ExtraControl, true);
  TNoCaptionForm* c = controller_.get();
  EXPECT_TRUE(form_->CloseButton->OnClick == TNotifyEvent(c, &TNoCaptionForm::CloseButtonClick));
  EXPECT_TRUE(form_->MinButton->OnClick == TNotifyEvent(c, &TNoCaptionForm::MinimizeButtonClick));
  EXPECT_TRUE(form_->MaxButton->OnClick == TNotifyEvent(c, &TNoCaptionForm::MaximizeButtonClick));
  // The extra control has no action of the controller's.
  EXPECT_TRUE(form_->ExtraControl->OnClick == sentinel.Event());
}

TEST_F(NoCaptionWindow, MaximizeButtonLeavesThirtyPixelsFreeAndRestores) {
  Attach();
  controller_->SetTitleButtons(form_->CloseButton, form_->MinButton, form_->MaxButton, nullptr,
                               true);
  const RECT area = WorkArea();
  const int width = area.right - area.left, height = area.bottom - area.top;

  // The button path fills the work area's width but stops 30 pixels short of its bottom. The title
  // bar widens with the form, moving close to width - 43.
  form_->MaxButton->Click();
  EXPECT_EQ((Box{0, 0, width, height - 30}), FormBox());
  EXPECT_EQ(AnsiString(kRestoreHint), form_->MaxButton->Hint());
  EXPECT_EQ(width - 10 - 33, form_->CloseButton->Left());

  // Already maximized: the bounds to restore stay the ones from before.
  controller_->Maximize();
  EXPECT_EQ((Box{0, 0, width, height - 30}), FormBox());

  form_->MaxButton->Click();
  EXPECT_EQ(kMadeAt, FormBox());
  EXPECT_EQ(AnsiString(kMaximizeHint), form_->MaxButton->Hint());
  EXPECT_EQ(456 - 10 - 33, form_->CloseButton->Left());

  // Not maximized: nothing to restore, wherever the form has gone since.
  form_->SetBounds(200, 150, 300, 200);
  controller_->Restore();
  EXPECT_EQ((Box{200, 150, 300, 200}), FormBox());
}

TEST_F(NoCaptionWindow, TitleDoubleClickFillsTheWorkAreaAndRestores) {
  // The recorder is made before Attach, so it sits under the controller's title-bar hook.
  titleLog_ = std::make_unique<MessageRecorder>(*form_->TitleBar);
  Attach();
  const RECT area = WorkArea();
  // Unlike the maximize button, the title double-click fills the whole work area, including the
  // bottom 30 pixels.
  const Box filled{0, 0, area.right - area.left, area.bottom - area.top};
  struct Case {
    const char* what;
    bool maxControl;
    const char* maximizedHint;
    const char* restoredHint;
  };
  const Case cases[] = {
      {"with a maximize control", true, kRestoreHint, kMaximizeHint},
      {"without one", false, kUntouchedHint, kUntouchedHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset to the marker in each row, so the second row can show that without a maximize control
    // the hint is never written.
    form_->MaxButton->SetHint(kUntouchedHint);
    controller_->SetTitleButtons(form_->CloseButton, form_->MinButton,
                                 c.maxControl ? form_->MaxButton : nullptr, nullptr, true);
    // A point on the caption of the form at kMadeAt.
    const LPARAM caption = MAKELPARAM(300, 110);

    titleLog_->Clear();
    SendToTitle(WM_NCLBUTTONDBLCLK, caption);
    // The double-clicks are the controller's alone.
    EXPECT_EQ(0, titleLog_->Count(WM_NCLBUTTONDBLCLK));
    EXPECT_EQ(filled, FormBox());
    EXPECT_EQ(AnsiString(c.maximizedHint), form_->MaxButton->Hint());
    EXPECT_EQ(filled.Width - 10 - 33, form_->CloseButton->Left());
    // Maximized, the caption no longer lets the system drag the form.
    titleLog_->Clear();
    // The maximized form sits at the origin, so y 10 is now on its caption.
    const LPARAM maximizedCaption = MAKELPARAM(300, 10);
    EXPECT_NE(HTTRANSPARENT,
              SendMessageW(form_->TitleBar->Handle(), WM_NCHITTEST, 0, maximizedCaption));
    // The title bar hands this hit test on instead of answering it, and the form no longer calls
    // the point caption, so the system will not drag the maximized window.
    EXPECT_EQ(1, titleLog_->Count(WM_NCHITTEST));
    EXPECT_NE(HTCAPTION, SendMessageW(form_->Handle(), WM_NCHITTEST, 0, maximizedCaption));

    // The title bar is no longer transparent, so the restoring double-click arrives as a client
    // WM_LBUTTONDBLCLK, which the controller also keeps to itself.
    SendToTitle(WM_LBUTTONDBLCLK, MAKELPARAM(300, 10));
    EXPECT_EQ(0, titleLog_->Count(WM_LBUTTONDBLCLK));
    EXPECT_EQ(kMadeAt, FormBox());
    EXPECT_EQ(AnsiString(c.restoredHint), form_->MaxButton->Hint());
    EXPECT_EQ(456 - 10 - 33, form_->CloseButton->Left());
    // Once restored, the title bar is transparent again over the caption.
    EXPECT_EQ(HTTRANSPARENT, SendMessageW(form_->TitleBar->Handle(), WM_NCHITTEST, 0, caption));
  }
}

TEST_F(NoCaptionWindow, RestoreBeforeAnyMaximizeGoesBackToWhereTheControllerFoundTheForm) {
  // Not where the other tests' forms are, so that no stale bounds can pass.
  const Box found{150, 120, 400, 220};
  // Set before Attach, so these are the bounds the controller finds. The later SetBounds must not
  // replace them.
  form_->SetBounds(found.Left, found.Top, found.Width, found.Height);
  Attach();
  form_->SetBounds(200, 150, 300, 200);
  // The client double-click restores, and with no maximize yet it goes back to the bounds from
  // construction.
  SendToTitle(WM_LBUTTONDBLCLK, MAKELPARAM(10, 10));
  EXPECT_EQ(found, FormBox());
}

TEST_F(NoCaptionWindow, SecondTitleDoubleClickMakesTheMaximizedBoundsTheOnesToRestore) {
  Attach();
  const RECT area = WorkArea();
  const Box filled{0, 0, area.right - area.left, area.bottom - area.top};
  // The second caption double-click reaches the already maximized form and saves the filled bounds
  // as the ones to restore, so the final restore stays filled.
  SendToTitle(WM_NCLBUTTONDBLCLK, MAKELPARAM(300, 110));
  SendToTitle(WM_NCLBUTTONDBLCLK, MAKELPARAM(300, 10));
  SendToTitle(WM_LBUTTONDBLCLK, MAKELPARAM(300, 10));
  EXPECT_EQ(filled, FormBox());
}

TEST_F(NoCaptionWindow, MinimizeButtonSendsTheSystemCommandToTheForm) {
  formLog_ = std::make_unique<MessageRecorder>(*form_);
  Attach();
  controller_->SetTitleButtons(form_->CloseButton, form_->MinButton, form_->MaxButton, nullptr,
                               true);
  // The click must end as exactly one WM_SYSCOMMAND at the form, with SC_MINIMIZE and lParam 0,
  // which the system then carries out.
  form_->MinButton->Click();
  ASSERT_EQ(1, formLog_->Count(WM_SYSCOMMAND));
  EXPECT_EQ(static_cast<WPARAM>(SC_MINIMIZE), formLog_->Last(WM_SYSCOMMAND)->WParam);
  EXPECT_EQ(0, formLog_->Last(WM_SYSCOMMAND)->LParam);
  EXPECT_TRUE(IsIconic(form_->Handle()));
}

TEST_F(NoCaptionWindow, CloseButtonHidesAFormThatIsNotTheMainForm) {
  // Precondition: the close path tested here is the one for a form that is not the application's
  // main form.
  ASSERT_NE(Application->MainForm(), form_.get());
  Attach();
  controller_->SetTitleButtons(form_->CloseButton, form_->MinButton, form_->MaxButton, nullptr,
                               true);
  form_->Show();
  ASSERT_TRUE(IsWindowVisible(form_->Handle()));
  // Closing hides the window and the layer's Visible agrees, while the application keeps running.
  form_->CloseButton->Click();
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(Application->Terminated());
}

}  // namespace
