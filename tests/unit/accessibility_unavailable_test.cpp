// The picture button on a system whose accessibility library cannot be
// loaded: ctest runs this program with Wine told not to load it. A reader
// (which has the library in its own process) must still get the system's own
// object for the button, so the button leaves WM_GETOBJECT to the default
// window procedure instead of answering with an error.

#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include "tests/support/LayerTest.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/components/Form.h"
#include "ui/win/SystemLibrary.h"

namespace {

TEST(AccessibilityUnavailable, ButtonLeavesEveryObjectToTheDefaultWindowProcedure) {
  ASSERT_FALSE(LoadSystemLibrary(L"oleacc.dll"))
      << "meant to run where oleacc cannot be loaded (RADIO_EXTRA_DLLOVERRIDES=oleacc=)";
  Owned<TForm> form = Make<TForm>();
  auto* button = new TEzRgnBtn(form.get());
  button->SetHint("最小化");
  button->SetParent(form.get());
  HWND window = button->Handle();
  for (LONG object : {OBJID_CLIENT, OBJID_WINDOW}) {
    SCOPED_TRACE(object);
    const LPARAM id = static_cast<LPARAM>(static_cast<DWORD>(object));
    EXPECT_EQ(SendMessageW(window, WM_GETOBJECT, 0, id),
              DefWindowProcW(window, WM_GETOBJECT, 0, id));
  }
}

}  // namespace
