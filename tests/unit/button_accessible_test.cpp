// The picture button as a screen reader reads it: the object the system hands
// out for its window (AccessibleObjectFromWindow), its name, role, place and
// state, pressing it, and a reference kept after the button has gone.

#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <string>

#include "tests/support/LayerInput.h"
#include "tests/support/LayerScreen.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "ui/win/ComInit.h"
#include "ui/win/ComPtr.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/components/Form.h"
#include "ui/controls/Panel.h"
#include "ui/win/Scoped.h"

namespace {

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

const VARIANT kSelf = Child(CHILDID_SELF);

// A text property as a reader gets it: the result, and the text if any.
struct Text {
  HRESULT result;
  bool present;
  std::wstring text;
};

template <class Get>
Text Read(Get get) {
  UniqueBstr raw;
  HRESULT result = get(raw.put());
  return Text{result, static_cast<bool>(raw),
              raw ? std::wstring(raw.get(), SysStringLen(raw.get())) : std::wstring()};
}

Text NameOf(IAccessible* object) {
  return Read([&](BSTR* out) { return object->get_accName(kSelf, out); });
}

// A number property (role, state): the result, and the number when it is one.
struct Number {
  HRESULT result;
  VARTYPE type;
  LONG value;
};

template <class Get>
Number ReadNumber(Get get) {
  VARIANT raw;
  VariantInit(&raw);
  ClearedVariant cleared(&raw);
  HRESULT result = get(&raw);
  return Number{result, raw.vt, raw.vt == VT_I4 ? raw.lVal : 0};
}

Number StateOf(IAccessible* object) {
  return ReadNumber([&](VARIANT* out) { return object->get_accState(kSelf, out); });
}

// The object the system gives a reader for `window`.
ComPtr<IAccessible> ObjectOf(HWND window, LONG id = OBJID_CLIENT) {
  ComPtr<IAccessible> object;
  EXPECT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(id), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(object.put())),
            S_OK);
  return object;
}

const POINT kAway{700, 600};

// A title bar on a form with one picture button on it, as the main window
// has them; the pointer starts away from every window.
class ButtonAccessibility : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Succeeded());
    MoveMouse(kAway);
    form_ = Make<TForm>();
    form_->SetBounds(200, 200, 200, 100);
    bar_ = new TPanel(form_.get());
    bar_->SetBounds(0, 0, 200, 40);
    bar_->SetParent(form_.get());
    button_ = new TEzRgnBtn(form_.get());
    button_->SetLeft(40);
    button_->SetTop(10);
    button_->PicIdle.LoadFromResource(GetModuleHandleW(nullptr), "MINIDLE");
    button_->PicturesChanged();
    button_->SetHint("最小化");
    button_->SetParent(bar_);
    button_->OnClick = TNotifyEvent(this, &ButtonAccessibility::Clicked);
    form_->Show();
    ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(form_->Handle()); }));
  }

  void TearDown() override {
    if (!held_) return;
    // Released over nothing, so that the next button does not start hovered.
    MoveMouse(kAway);
    ReleaseLeft();
    PumpPending();
  }

  ComPtr<IAccessible> Object() { return ObjectOf(button_->Handle()); }

  RECT WindowRect() {
    RECT area{};
    GetWindowRect(button_->Handle(), &area);
    return area;
  }

  void Clicked(TObject* sender) {
    ++clicks_;
    sender_ = sender;
    if (throwing_) throw Exception("the click failed");
  }

  ScopedComInit com_;
  Owned<TForm> form_;
  TPanel* bar_ = nullptr;
  TEzRgnBtn* button_ = nullptr;
  int clicks_ = 0;
  TObject* sender_ = nullptr;
  bool throwing_ = false;
  bool held_ = false;
};

struct NameCase {
  const char* name;
  const char* hint;  // in the program's code page
  const wchar_t* expected;
};

class ButtonNames : public ButtonAccessibility, public testing::WithParamInterface<NameCase> {};

TEST_P(ButtonNames, TheNameIsTheHintAsTheUserReadsIt) {
  button_->SetHint(GetParam().hint);
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  Text name = NameOf(object.get());
  EXPECT_EQ(name.result, S_OK);
  EXPECT_EQ(name.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hints, ButtonNames,
    testing::Values(NameCase{"Minimize", "最小化", L"最小化"}, NameCase{"Close", "关闭", L"关闭"},
                    // Characters that only the program's four-byte sequences hold.
                    NameCase{"Outside936", "Søren 한", L"Søren 한"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonAccessibility, TheNameFollowsTheHint) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  EXPECT_EQ(NameOf(object.get()).text, L"最小化");

  // The same object a reader already holds, and a new one, give the new hint.
  button_->SetHint("关闭");
  EXPECT_EQ(NameOf(object.get()).text, L"关闭");
  EXPECT_EQ(NameOf(Object().get()).text, L"关闭");

  // No hint: no name, said as such.
  button_->SetHint("");
  Text none = NameOf(object.get());
  EXPECT_EQ(none.result, S_FALSE);
  EXPECT_FALSE(none.present);
}

TEST_F(ButtonAccessibility, IsAPushButtonWithADefaultActionAndNoChildren) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  Number role = ReadNumber([&](VARIANT* out) { return object->get_accRole(kSelf, out); });
  EXPECT_EQ(role.result, S_OK);
  EXPECT_EQ(role.type, VT_I4);
  EXPECT_EQ(role.value, ROLE_SYSTEM_PUSHBUTTON);

  Text action = Read([&](BSTR* out) { return object->get_accDefaultAction(kSelf, out); });
  EXPECT_EQ(action.result, S_OK);
  EXPECT_EQ(action.text, L"Press");

  long count = -1;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // Its parent is the system's object for the button's window.
  ComPtr<IDispatch> parent;
  EXPECT_EQ(object->get_accParent(parent.put()), S_OK);
  EXPECT_TRUE(parent);
}

TEST_F(ButtonAccessibility, AnyChildButItselfIsRefused) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(Child(1), &name), E_INVALIDARG);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(object->accDoDefaultAction(Child(1)), E_INVALIDARG);
  ComPtr<IDispatch> child;
  EXPECT_EQ(object->get_accChild(Child(1), child.put()), E_INVALIDARG);
  EXPECT_FALSE(child);
  ASSERT_TRUE(PumpPending());
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonAccessibility, TheLocationIsTheButtonOnTheScreen) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  for (int left : {40, 100}) {
    button_->SetLeft(left);
    RECT area = WindowRect();
    long x = -1, y = -1, width = -1, height = -1;
    ASSERT_EQ(object->accLocation(&x, &y, &width, &height, kSelf), S_OK);
    EXPECT_EQ(x, area.left);
    EXPECT_EQ(y, area.top);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 17);
    EXPECT_EQ(width, area.right - area.left);

    // A point on it hits the button itself; one beside it, nothing.
    VARIANT hit;
    EXPECT_EQ(object->accHitTest(area.left + 5, area.top + 5, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(object->accHitTest(area.right + 5, area.top + 5, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);
  }
}

struct StateCase {
  const char* name;
  bool enabled;
  bool hovered;
  bool held;  // the left button pressed on it and not released
  bool shown;
  LONG state;
};

class ButtonStates : public ButtonAccessibility, public testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStates, SayWhatIsTrue) {
  const StateCase& c = GetParam();
  if (c.hovered) {
    MoveMouse(ScreenPoint(button_->Handle(), 8, 6));
    ASSERT_TRUE(PumpUntil([&] { return button_->Hovered(); }));
  }
  if (c.held) {
    PressLeft();
    held_ = true;
    ASSERT_TRUE(PumpUntil([&] { return button_->Down(); }));
  }
  button_->SetEnabled(c.enabled);
  if (!c.shown) button_->SetVisible(false);
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  Number state = StateOf(object.get());
  EXPECT_EQ(state.result, S_OK);
  EXPECT_EQ(state.type, VT_I4);
  EXPECT_EQ(state.value, c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonStates,
    testing::Values(
        // Never focusable: the buttons take no keyboard focus.
        StateCase{"Idle", true, false, false, true, 0},
        StateCase{"Disabled", false, false, false, true, STATE_SYSTEM_UNAVAILABLE},
        StateCase{"Hovered", true, true, false, true, STATE_SYSTEM_HOTTRACKED},
        StateCase{"HeldDown", true, true, true, true,
                  STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_PRESSED},
        StateCase{"Hidden", true, false, false, false, STATE_SYSTEM_INVISIBLE},
        StateCase{"DisabledUnderThePointer", false, true, false, true, STATE_SYSTEM_UNAVAILABLE}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonAccessibility, TheStateFollowsTheButton) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  EXPECT_EQ(StateOf(object.get()).value, 0);
  button_->SetEnabled(false);
  EXPECT_EQ(StateOf(object.get()).value, STATE_SYSTEM_UNAVAILABLE);
  button_->SetEnabled(true);
  EXPECT_EQ(StateOf(object.get()).value, 0);
}

TEST_F(ButtonAccessibility, TheDefaultActionClicksOnceAfterTheCallHasReturned) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), S_OK);
  // Not yet: the click waits in the button's queue.
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(PumpUntil([&] { return clicks_ > 0; }));
  ASSERT_TRUE(PumpPending());
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(sender_, button_);
}

TEST_F(ButtonAccessibility, ADisabledButtonIsNotClicked) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  // Disabled when asked: refused at once.
  button_->SetEnabled(false);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), E_FAIL);
  // Disabled after asking, before the click comes: no click either.
  button_->SetEnabled(true);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), S_OK);
  button_->SetEnabled(false);
  ASSERT_TRUE(PumpPending());
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonAccessibility, AFailingClickReachesTheExceptionDisplay) {
  ExceptionRecorder display;
  throwing_ = true;
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return !display.Messages().empty(); }));
  EXPECT_EQ(display.Messages(), std::vector<std::string>{"the click failed"});
  EXPECT_EQ(clicks_, 1);
}

// What a reader still holding the object gets once it is detached.
void ExpectDisconnected(IAccessible* object) {
  Text name = NameOf(object);
  EXPECT_EQ(name.result, CO_E_OBJNOTCONNECTED);
  EXPECT_FALSE(name.present);
  EXPECT_EQ(StateOf(object).result, CO_E_OBJNOTCONNECTED);
  long x, y, width, height;
  EXPECT_EQ(object->accLocation(&x, &y, &width, &height, kSelf), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), CO_E_OBJNOTCONNECTED);
  ComPtr<IDispatch> parent;
  EXPECT_EQ(object->get_accParent(parent.put()), CO_E_OBJNOTCONNECTED);
  EXPECT_FALSE(parent);
}

TEST_F(ButtonAccessibility, AReferenceKeptPastTheButtonFailsCleanly) {
  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  Free(button_);
  button_ = nullptr;
  ASSERT_TRUE(PumpPending());
  ExpectDisconnected(object.get());
  object.reset();  // the last reference: the object goes now
}

TEST_F(ButtonAccessibility, AWindowMadeAgainHasAnObjectOfItsOwn) {
  ComPtr<IAccessible> old = Object();
  ASSERT_TRUE(old);
  DestroyWindow(button_->Handle());
  EXPECT_FALSE(button_->HandleAllocated());
  ExpectDisconnected(old.get());
  // Reading the old object made no window.
  EXPECT_FALSE(button_->HandleAllocated());

  ComPtr<IAccessible> object = Object();
  ASSERT_TRUE(object);
  EXPECT_EQ(NameOf(object.get()).text, L"最小化");
  EXPECT_EQ(object->accDoDefaultAction(kSelf), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return clicks_ == 1; }));
}

TEST_F(ButtonAccessibility, OtherObjectsOfTheWindowAreLeftToTheSystem) {
  // The system's answer for an object the window does not make: none.
  const LONG kAutomationRoot = -25;  // UiaRootObjectId, which newer readers ask first
  for (LONG id : {OBJID_WINDOW, OBJID_VSCROLL, OBJID_CARET, kAutomationRoot}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(button_->Perform(WM_GETOBJECT, 0, id), 0);
  }
  // So a reader gets the system's own object for the frame, not the button's.
  ComPtr<IAccessible> frame = ObjectOf(button_->Handle(), OBJID_WINDOW);
  ComPtr<IAccessible> client = Object();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(client);
  EXPECT_NE(frame.get(), client.get());
}

}  // namespace
