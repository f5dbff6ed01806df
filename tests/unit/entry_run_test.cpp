// A whole run of the program: the main form is made, shown by the message
// loop, closing it ends the loop, and the run ends with the application's
// shutdown (the form's OnDestroy, then no window of the program left) and
// the result 0. The loop runs once per process, hence a program of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/Entry.h"
#include "tests/support/LayerTest.h"
#include "ui/components/Application.h"
#include "ui/components/Form.h"

namespace {

// What the run leaves for the test to look at afterwards.
struct Seen {
  HWND form = nullptr;
  HWND application = nullptr;
  bool shown = false;      // the form was on the screen when the loop ended
  bool destroyed = false;  // its OnDestroy ran
  std::wstring title;      // the taskbar window's text
};
Seen seen;

class TestMainForm : public TForm {
 public:
  explicit TestMainForm(TComponent* owner) : TForm(owner) {
    SetBounds(100, 100, 120, 80);
    OnDestroy = TNotifyEvent(this, &TestMainForm::FormDestroy);
  }
  void FormDestroy(TObject*) {
    seen.destroyed = true;
    seen.shown = IsWindowVisible(Handle()) != FALSE;
  }
};

TEST(Start, RunsTheLoopUntilTheMainFormClosesThenShutsDownAndReturnsZero) {
  ExceptionRecorder display;
  const int result = RunProgram([] {
    TestMainForm* form = nullptr;
    Application->CreateForm(form);
    seen.form = form->Handle();
    seen.application = Application->Handle();
    wchar_t text[32] = {};
    GetWindowTextW(seen.application, text, 32);
    seen.title = text;
    PostMessageW(seen.form, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(display.Messages().empty());
  EXPECT_TRUE(seen.destroyed);
  EXPECT_TRUE(seen.shown) << "Run did not show the form";
  // The run's end took the program's windows with it.
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_FALSE(IsWindow(seen.form));
  EXPECT_FALSE(IsWindow(seen.application));
  // The taskbar button's window carried the title.
  EXPECT_EQ(seen.title, L"MURAVA电台");
}

}  // namespace
