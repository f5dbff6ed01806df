// Window procedures of the layer's windowed controls (forms, panels, picture
// buttons) and the border strip of forms, on real windows.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LayerInput.h"
#include "tests/support/LayerScreen.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MessageRecorder.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/components/Form.h"
#include "ui/controls/Panel.h"

namespace {

constexpr UINT kPing = WM_APP + 1;

enum class Kind { Form, Panel, Button };
enum class When { BeforeTheWindow, WhileShown };

struct Target {
  Kind kind;
  When when;
};

std::string Name(const testing::TestParamInfo<Target>& info) {
  const char* kinds[] = {"Form", "Panel", "Button"};
  const char* whens[] = {"BeforeTheWindow", "WhileShown"};
  return std::string(kinds[static_cast<int>(info.param.kind)]) +
         whens[static_cast<int>(info.param.when)];
}

// A form with a panel in it and a picture button in the panel: the three
// kinds of windowed control a hook is put on. Nothing has a window until
// Show().
class ThreeControls : public testing::Test {
 protected:
  void SetUp() override {
    form_ = Make<TForm>();
    form_->SetBounds(60, 60, 300, 200);
    panel_ = new TPanel(form_.get());
    panel_->SetBounds(10, 10, 200, 120);
    panel_->SetParent(form_.get());
    button_ = new TEzRgnBtn(form_.get());
    button_->PicIdle.LoadFromResource(GetModuleHandleW(nullptr), "MINIDLE");
    button_->PicturesChanged();
    button_->SetLeft(20);
    button_->SetTop(30);
    button_->SetParent(panel_);
    button_->OnClick = TNotifyEvent(this, &ThreeControls::Clicked);
  }

  // Shown without activating it: the windows get their messages all the
  // same, and an activated window costs Wine two seconds to take down when
  // no window manager answers.
  void Show() {
    form_->Handle();
    form_->SetVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(form_->Handle()); }));
  }

  void Clicked(TObject*) { ++clicks_; }

  Owned<TForm> form_;
  TPanel* panel_ = nullptr;
  TEzRgnBtn* button_ = nullptr;
  int clicks_ = 0;
};

class WindowProcs : public ThreeControls, public testing::WithParamInterface<Target> {
 protected:
  TWinControl& Control() {
    switch (GetParam().kind) {
      case Kind::Form:
        return *form_;
      case Kind::Panel:
        return *panel_;
      case Kind::Button:
        break;
    }
    return *button_;
  }

  // The hook goes on before the window exists or once it is on the screen.
  void ShowAround(const std::function<void()>& install) {
    if (GetParam().when == When::WhileShown) Show();
    install();
    if (GetParam().when == When::BeforeTheWindow) Show();
  }
};

// What the system hands to a window, seen from a Win32 subclass that sits
// in front of the layer's window procedure.
class SystemSide {
 public:
  explicit SystemSide(HWND window) : window_(window) {
    SetWindowSubclass(window_, &SystemSide::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~SystemSide() { RemoveWindowSubclass(window_, &SystemSide::Proc, 1); }
  SystemSide(const SystemSide&) = delete;
  SystemSide& operator=(const SystemSide&) = delete;

  const std::vector<UINT>& Seen() const { return seen_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR self) {
    reinterpret_cast<SystemSide*>(self)->seen_.push_back(msg);
    return DefSubclassProc(window, msg, wParam, lParam);
  }

  HWND window_;
  std::vector<UINT> seen_;
};

bool Contains(const std::vector<UINT>& seen, UINT msg) {
  return std::find(seen.begin(), seen.end(), msg) != seen.end();
}

// True once the last mouse move `recorder` saw was to `screen`, a point of
// `window`'s client area.
bool MovedTo(const MessageRecorder& recorder, HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  const TMessage* move = recorder.Last(WM_MOUSEMOVE);
  return move && move->LParam == MAKELPARAM(screen.x, screen.y);
}

TEST_P(WindowProcs, EveryMessageTheSystemSendsGoesThroughTheCurrentWindowProc) {
  TWinControl& control = Control();
  std::unique_ptr<MessageRecorder> spy;
  ShowAround([&] { spy = std::make_unique<MessageRecorder>(control); });
  HWND window = control.Handle();
  SystemSide system(window);
  spy->Clear();

  // Sent, posted, painting, moving and real mouse input.
  SendMessageW(window, kPing, 0, 0);
  PostMessageW(window, kPing, 1, 0);
  InvalidateRect(window, nullptr, TRUE);
  control.SetBounds(control.Left() + 1, control.Top() + 1, control.Width(), control.Height());
  RECT area;
  GetWindowRect(window, &area);
  const POINT first{area.left + 2, area.top + 2}, second{area.left + 5, area.top + 3};
  MoveMouse(first);
  // The posted ping, the paint and the move have come.
  ASSERT_TRUE(PumpUntil([&] {
    const TMessage* ping = spy->Last(kPing);
    return ping && ping->WParam == 1 && spy->Count(WM_PAINT) > 0 && MovedTo(*spy, window, first);
  }));
  MoveMouse(second);
  ASSERT_TRUE(PumpUntil([&] { return MovedTo(*spy, window, second); }));

  EXPECT_EQ(spy->Seen(), system.Seen());
  for (UINT msg :
       {kPing, UINT(WM_PAINT), UINT(WM_WINDOWPOSCHANGED), UINT(WM_NCHITTEST), UINT(WM_MOUSEMOVE)}) {
    EXPECT_TRUE(Contains(spy->Seen(), msg)) << "message 0x" << std::hex << msg;
  }
}

TEST_P(WindowProcs, AHookAnswersItsMessagesAndHandsOnTheRest) {
  TWinControl& control = Control();
  const TWndMethod original = control.WindowProc;
  std::unique_ptr<MessageRecorder> spy;
  ShowAround([&] {
    spy = std::make_unique<MessageRecorder>(control);
    spy->Answer(kPing, 42);
  });
  HWND window = control.Handle();
  EXPECT_TRUE(control.WindowProc == spy->Method());
  EXPECT_TRUE(spy->Saved() == original);
  spy->Clear();

  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 42);
  EXPECT_EQ(control.Perform(kPing, 0, 0), 42);
  // Not answered by the hook: the control's own handling (no background
  // erasing, painting does it all) and the system's (the window's text).
  EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hooked"));
  wchar_t text[16] = {};
  SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"hooked");
  EXPECT_EQ(spy->Count(kPing), 2);
  EXPECT_EQ(spy->Count(WM_ERASEBKGND), 1);

  spy->Remove();
  spy->Clear();
  EXPECT_TRUE(control.WindowProc == original);
  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 0);
  EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_TRUE(spy->Seen().empty());
}

TEST_P(WindowProcs, HooksChainAndComeOffInTurn) {
  TWinControl& control = Control();
  const TWndMethod original = control.WindowProc;
  std::unique_ptr<MessageRecorder> inner, outer;
  ShowAround([&] {
    inner = std::make_unique<MessageRecorder>(control);
    outer = std::make_unique<MessageRecorder>(control);
  });
  inner->Answer(kPing, 7);
  HWND window = control.Handle();

  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 7);
  EXPECT_EQ(outer->Count(kPing), 1);
  EXPECT_EQ(inner->Count(kPing), 1);

  outer->Remove();
  EXPECT_TRUE(control.WindowProc == inner->Method());
  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 7);
  EXPECT_EQ(outer->Count(kPing), 1);
  EXPECT_EQ(inner->Count(kPing), 2);

  inner->Remove();
  EXPECT_TRUE(control.WindowProc == original);
  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, WindowProcs,
                         testing::Values(Target{Kind::Form, When::BeforeTheWindow},
                                         Target{Kind::Form, When::WhileShown},
                                         Target{Kind::Panel, When::BeforeTheWindow},
                                         Target{Kind::Panel, When::WhileShown},
                                         Target{Kind::Button, When::BeforeTheWindow},
                                         Target{Kind::Button, When::WhileShown}),
                         Name);

// The controls' own behaviour through a hook that passes everything on, and
// back after it is gone: the button still clicks, the form still draws its
// border outside the client area, the panel still lays out its children.
using WindowProcBehaviour = ThreeControls;

TEST_F(WindowProcBehaviour, HooksInstalledBeforeTheWindowsExistSeeTheirCreation) {
  MessageRecorder formHook(*form_), panelHook(*panel_), buttonHook(*button_);
  Show();
  for (const MessageRecorder* hook : {&formHook, &panelHook, &buttonHook}) {
    ASSERT_FALSE(hook->Seen().empty());
    EXPECT_EQ(hook->Seen().front(), UINT(WM_NCCREATE));
    EXPECT_TRUE(Contains(hook->Seen(), WM_NCCALCSIZE));
    EXPECT_TRUE(Contains(hook->Seen(), WM_CREATE));
  }
}

TEST_F(WindowProcBehaviour, AButtonClicksThroughAPassingHookAndNotThroughABlockingOne) {
  Show();
  HWND window = button_->Handle();
  auto click = [&] {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  };
  {
    MessageRecorder passing(*button_);
    click();
    EXPECT_EQ(clicks_, 1);
    MessageRecorder blocking(*button_);
    blocking.Answer(WM_LBUTTONUP, 0);
    click();
    EXPECT_EQ(clicks_, 1);
    ReleaseCapture();
  }
  click();
  EXPECT_EQ(clicks_, 2);
}

TEST_F(WindowProcBehaviour, AFormKeepsItsBorderAndAPanelItsLayoutThroughAHook) {
  Show();
  MessageRecorder formHook(*form_);
  MessageRecorder panelHook(*panel_);
  form_->SetBorderWidth(3);
  RECT window, client;
  GetWindowRect(form_->Handle(), &window);
  GetClientRect(form_->Handle(), &client);
  EXPECT_EQ(window.right - window.left - client.right, 6);
  EXPECT_EQ(window.bottom - window.top - client.bottom, 6);
  EXPECT_GT(formHook.Count(WM_NCCALCSIZE), 0);

  auto* inner = new TPanel(form_.get());
  inner->SetAlign(alClient);
  inner->SetParent(panel_);
  panel_->SetBounds(panel_->Left(), panel_->Top(), 150, 90);
  EXPECT_GT(panelHook.Count(WM_SIZE), 0);
  RECT innerArea;
  GetWindowRect(inner->Handle(), &innerArea);
  EXPECT_EQ(innerArea.right - innerArea.left, 150);
  EXPECT_EQ(innerArea.bottom - innerArea.top, 90);
}

// The border strip: BorderWidth pixels outside the client area, in the form's
// Color, as the screen shows it.
struct BorderCase {
  const char* name;
  int width;
  bool setWhileShown;
};

class FormBorder : public testing::TestWithParam<BorderCase> {};

constexpr COLORREF kGrey = RGB(0x7D, 0x7D, 0x7D);

// The pixels of the strip not in `expected`, and those of the first ring
// inside it in it.
int WrongBorderPixels(const ScreenCapture& shot, int width, COLORREF expected) {
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool strip =
          x < width || y < width || x >= shot.width - width || y >= shot.height - width;
      const bool firstInside = !strip && (x == width || y == width || x == shot.width - width - 1 ||
                                          y == shot.height - width - 1);
      if (strip && shot.At(x, y) != expected) ++wrong;
      if (firstInside && shot.At(x, y) == expected) ++wrong;
    }
  }
  return wrong;
}

// Every pixel of the strip in `expected`, and the first ring inside it not,
// once the screen shows it so (or the wait has run out).
void ExpectBorder(HWND window, int width, COLORREF expected) {
  PumpUntil([&] {
    const ScreenCapture shot = CaptureWindow(window);
    return shot.width > 2 * width && WrongBorderPixels(shot, width, expected) == 0;
  });
  ScreenCapture shot = CaptureWindow(window);
  ASSERT_GT(shot.width, 2 * width);
  const int wrong = WrongBorderPixels(shot, width, expected);
  EXPECT_EQ(wrong, 0) << "corner pixel " << std::hex << shot.At(0, 0) << ", first inside "
                      << shot.At(width, width);
}

TEST_P(FormBorder, IsAStripInTheFormsColourAroundTheClientArea) {
  const BorderCase& c = GetParam();
  auto form = Make<TForm>();
  form->SetColor(0x7D7D7D);
  form->SetBounds(150, 120, 0, 0);
  if (!c.setWhileShown) form->SetBorderWidth(c.width);
  form->SetClientWidth(120);
  form->SetClientHeight(80);
  // Black over the whole client area, as the main window's panel and browser are.
  auto* body = new TPanel(form.get());
  body->SetColor(0x000000);
  body->SetAlign(alClient);
  body->SetParent(form.get());
  form->Show();
  if (c.setWhileShown) form->SetBorderWidth(c.width);
  ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(form->Handle()); }));

  RECT window, client;
  GetWindowRect(form->Handle(), &window);
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 120);
  EXPECT_EQ(client.bottom, 80);
  EXPECT_EQ(window.right - window.left, 120 + 2 * c.width);
  EXPECT_EQ(window.bottom - window.top, 80 + 2 * c.width);
  EXPECT_EQ(form->Width(), 120 + 2 * c.width);
  ExpectBorder(form->Handle(), c.width, kGrey);

  // A new colour shows at once, without waiting for the next frame painting.
  form->SetColor(0x336699);
  ExpectBorder(form->Handle(), c.width, RGB(0x99, 0x66, 0x33));
}

INSTANTIATE_TEST_SUITE_P(Widths, FormBorder,
                         testing::Values(BorderCase{"OnePixel", 1, false},
                                         BorderCase{"ThreePixels", 3, false},
                                         BorderCase{"OnePixelSetWhileShown", 1, true}),
                         [](const testing::TestParamInfo<BorderCase>& info) {
                           return std::string(info.param.name);
                         });

// A windowed control that notes the notices of its form's first showing, and
// whether the form was on the screen at each.
class ShowNotices : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<std::pair<std::string, bool>> seen;

 protected:
  void FormShowing() override { Note("showing"); }
  void FormShown() override { Note("shown"); }

 private:
  void Note(const char* notice) {
    seen.emplace_back(notice, IsWindowVisible(GetAncestor(Handle(), GA_ROOT)) != FALSE);
  }
};

TEST(FormShow, TellsControlsInsideOthersOnceBeforeItsFirstShowingAndOnceAfter) {
  Owned<TForm> form = Make<TForm>();
  form->SetBounds(60, 60, 300, 200);
  auto* panel = new TPanel(form.get());
  panel->SetBounds(10, 10, 200, 120);
  panel->SetParent(form.get());
  auto* inner = new ShowNotices(form.get());
  inner->SetBounds(5, 5, 50, 50);
  inner->SetParent(panel);

  form->Show();
  form->SetVisible(false);
  form->Show();
  const std::vector<std::pair<std::string, bool>> expected{{"showing", false}, {"shown", true}};
  EXPECT_EQ(inner->seen, expected);
}

}  // namespace

namespace {

// A control whose painting throws while `failing` says so, and counts the
// paints that got through.
class FailingPaint : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool failing = true;
  int painted = 0;

 protected:
  void PaintWindow(HDC dc) override {
    if (failing) throw Exception("paint failed");
    TWinControl::PaintWindow(dc);
    ++painted;
  }
};

// A paint that throws is shown once: the area it was to paint is taken as
// painted all the same, so the system does not ask for it again and again;
// and the window goes on painting afterwards.
TEST(Paint, APaintThatThrowsIsShownOnceAndTheWindowGoesOnPainting) {
  ExceptionRecorder display;
  auto form = Make<TForm>();
  form->SetBounds(80, 80, 200, 120);
  auto* control = new FailingPaint(form.get());
  control->SetBounds(10, 10, 100, 60);
  control->SetParent(form.get());
  form->Handle();
  form->SetVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return !display.Messages().empty(); }));
  ASSERT_TRUE(PumpPending());
  EXPECT_EQ(display.Messages(), std::vector<std::string>{"paint failed"});

  control->failing = false;
  control->Invalidate();
  EXPECT_TRUE(PumpUntil([&] { return control->painted > 0; }));
  EXPECT_EQ(display.Messages().size(), 1u);
}

}  // namespace
