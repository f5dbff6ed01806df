// The application object: exceptions raised while a message is handled go
// to its exception display and the message loop goes on; the display
// itself. (Run's loop is application_run_test: it runs once per process.)

#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/LayerScreen.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MessageRecorder.h"
#include "ui/components/Application.h"
#include "ui/text/CodePage.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/text/Exception.h"
#include "ui/components/Form.h"
#include "ui/win/Scoped.h"

namespace {

constexpr UINT kPing = WM_APP + 1;

enum class Thrown { Exception, Abort, StdException, Int };
enum class Delivery { Posted, Sent };

struct ThrowCase {
  const char* name;
  Thrown thrown;
  Delivery delivery;
  bool shown;
  const char* message;
};

// A form with a picture button whose click handler throws.
class ThrowingClick : public testing::TestWithParam<ThrowCase> {
 protected:
  void SetUp() override {
    form_ = Make<TForm>();
    form_->SetBounds(100, 100, 200, 100);
    button_ = new TEzRgnBtn(form_.get());
    button_->PicIdle.LoadFromResource(GetModuleHandleW(nullptr), "MINIDLE");
    button_->PicturesChanged();
    button_->SetParent(form_.get());
    button_->OnClick = TNotifyEvent(this, &ThrowingClick::Throw);
    form_->Handle();
    form_->SetVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(form_->Handle()); }));
  }

  void Throw(TObject*) {
    ++calls_;
    switch (GetParam().thrown) {
      case Thrown::Exception:
        throw Exception("boom");
      case Thrown::Abort:
        throw EAbort();
      case Thrown::StdException:
        throw std::runtime_error("standard boom");
      case Thrown::Int:
        throw 42;
    }
  }

  void Click() {
    HWND window = button_->Handle();
    if (GetParam().delivery == Delivery::Posted) {
      PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    } else {
      SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
  }

  Owned<TForm> form_;
  TEzRgnBtn* button_ = nullptr;
  int calls_ = 0;
};

TEST_P(ThrowingClick, ReachesTheExceptionDisplayAndTheLoopGoesOn) {
  const ThrowCase& c = GetParam();
  ExceptionRecorder display;
  MessageRecorder later(*form_);

  Click();
  PostMessageW(form_->Handle(), kPing, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return later.Count(kPing) == 1; }));
  EXPECT_EQ(calls_, 1);
  const std::vector<std::string> once =
      c.shown ? std::vector<std::string>{c.message} : std::vector<std::string>{};
  EXPECT_EQ(display.Messages(), once);

  // Everything still works: the button clicks again, the display shows again.
  Click();
  PostMessageW(form_->Handle(), kPing, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return later.Count(kPing) == 2; }));
  EXPECT_EQ(calls_, 2);
  EXPECT_EQ(display.Messages().size(), c.shown ? 2u : 0u);
  // The button did not stay pressed: its capture went with the release.
  EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ThrowingClick,
    testing::Values(ThrowCase{"ExceptionPosted", Thrown::Exception, Delivery::Posted, true, "boom"},
                    ThrowCase{"ExceptionSent", Thrown::Exception, Delivery::Sent, true, "boom"},
                    ThrowCase{"AbortPosted", Thrown::Abort, Delivery::Posted, false, ""},
                    ThrowCase{"AbortSent", Thrown::Abort, Delivery::Sent, false, ""},
                    ThrowCase{"StdExceptionPosted", Thrown::StdException, Delivery::Posted, true,
                              "standard boom"},
                    ThrowCase{"IntPosted", Thrown::Int, Delivery::Posted, true, ""},
                    ThrowCase{"IntSent", Thrown::Int, Delivery::Sent, true, ""}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

// What a watcher thread saw of the message box the display put up.
struct SeenBox {
  DWORD uiThread = 0;
  bool found = false;
  std::wstring caption, text;
  bool stopIcon = false;
};

// Reads the message box, if `window` is one, and presses its OK button.
BOOL CALLBACK ReadBox(HWND window, LPARAM parameter) {
  auto* seen = reinterpret_cast<SeenBox*>(parameter);
  wchar_t className[16] = {};
  GetClassNameW(window, className, std::size(className));
  if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  wchar_t text[256] = {};
  GetWindowTextW(window, text, std::size(text));
  seen->caption = text;
  text[0] = 0;
  GetDlgItemTextW(window, 0xFFFF, text, std::size(text));  // the box's text
  seen->text = text;
  // The icon is the box's one icon control; its number differs between systems.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    seen->stopIcon = icon && icon == LoadIcon(nullptr, IDI_HAND);
  }
  seen->found = true;
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// Waits for the UI thread's message box and answers it.
DWORD WINAPI WatchForBox(void* parameter) {
  auto* seen = static_cast<SeenBox*>(parameter);
  for (int tries = 0; tries < 500 && !seen->found; ++tries) {
    Sleep(10);
    EnumThreadWindows(seen->uiThread, &ReadBox, reinterpret_cast<LPARAM>(seen));
  }
  return 0;
}

TEST(ExceptionDisplay, WithoutAHandlerIsAStopBoxTitledWithTheApplicationTitle) {
  const AnsiString title = Application->Title();
  Application->SetTitle("测试程序");
  SeenBox seen;
  seen.uiThread = GetCurrentThreadId();
  UniqueKernelHandle watcher(CreateThread(nullptr, 0, &WatchForBox, &seen, 0, nullptr));
  ASSERT_TRUE(watcher);
  Exception shown("出错了");
  Application->ShowException(shown);  // returns when the watcher presses OK
  WaitForSingleObject(watcher.get(), 10000);
  Application->SetTitle(title);

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, L"测试程序");
  EXPECT_EQ(seen.text, L"出错了");
  EXPECT_TRUE(seen.stopIcon);
}

// The program's path, read through the wide call: whole whatever characters
// it holds.
TEST(ExeName, IsTheModulesPathWhole) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(AnsiToWide(Application->ExeName()), std::wstring(path));
}

// The same from a folder whose name holds characters that code page 936
// lacks: a copy of this test program runs the test above there.
TEST(ExeName, KeepsCharactersOutsideTheSystemsCodePage) {
  wchar_t self[MAX_PATH] = {}, temp[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder =
      std::wstring(temp) + L"Søren 한 " + std::to_wstring(GetCurrentProcessId());
  const std::wstring copy = folder + L"\\application_test.exe";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));

  std::wstring command = L"\"" + copy + L"\" --gtest_filter=ExeName.IsTheModulesPathWhole";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  bool started = CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process);
  UniqueKernelHandle child(process.hProcess), thread(process.hThread);
  DWORD exitCode = 1;
  if (started) {
    WaitForSingleObject(child.get(), 60000);
    GetExitCodeProcess(child.get(), &exitCode);
  }
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
  ASSERT_TRUE(started);
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
