// The browser control made on first need: a form with one shows first, its
// area in the colour the control first paints, and the control comes right
// after the form's first paint and takes the navigation asked for before it
// existed. (A system without the control: browser_unavailable_test.)

#include <gtest/gtest.h>
#include <windows.h>
#include <exdisp.h>

#include <string>
#include <vector>

#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/LayerScreen.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "ui/win/ComPtr.h"
#include "ui/controls/CppWebBrowser.h"
#include "ui/text/Exception.h"
#include "ui/components/Form.h"
#include "ui/win/Scoped.h"

namespace {

// A form of 300 x 200 whose whole client area is a browser control.
struct BrowserForm {
  BrowserForm() : form(Make<TForm>()), browser(new TCppWebBrowser(form.get())) {
    form->SetBounds(150, 150, 300, 200);
    browser->SetBounds(0, 0, 300, 200);
    browser->SetParent(form.get());
  }
  // The system's control's window inside ours, if it is there.
  HWND ControlWindow() const { return GetWindow(browser->Handle(), GW_CHILD); }

  Owned<TForm> form;
  TCppWebBrowser* browser;
};

class Navigations {
 public:
  void Before(TObject*, IDispatch*, VARIANT* URL, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
              VARIANT_BOOL* Cancel) {
    urls.push_back(URL && URL->vt == VT_BSTR ? URL->bstrVal : L"");
    *Cancel = VARIANT_TRUE;  // nothing needs to leave the machine
  }
  std::vector<std::wstring> urls;
};

struct Refusals {
  void Refused(TObject*, HRESULT result) { results.push_back(result); }
  std::vector<HRESULT> results;
};

TEST(CppWebBrowser, TheControlComesRightAfterTheFormsFirstPaintAndTakesTheWaitingNavigation) {
  BrowserForm made;
  Navigations seen;
  made.browser->OnBeforeNavigate2 = TWebBrowserBeforeNavigate2(&seen, &Navigations::Before);
  Refusals refusals;
  made.browser->OnNavigateRefused = TWebBrowserNavigateRefused(&refusals, &Refusals::Refused);
  HWND window = made.form->Handle();
  EXPECT_EQ(
      made.browser->Navigate(L"http://murava.example/first", nullptr, nullptr, nullptr, nullptr),
      S_OK);
  EXPECT_EQ(made.browser->Navigate(L"http://murava.example/client.aspx", nullptr, nullptr, nullptr,
                                   nullptr),
            S_OK);
  EXPECT_FALSE(made.ControlWindow()) << "made before the form was shown";
  EXPECT_TRUE(seen.urls.empty());

  // What the area shows until the control paints: the colour it paints first.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(window); }));
  EXPECT_FALSE(made.ControlWindow());
  const ScreenCapture area = CaptureWindow(made.browser->Handle());
  ASSERT_GT(area.width, 0);
  EXPECT_EQ(area.At(area.width / 2, area.height / 2), GetSysColor(COLOR_WINDOW));

  made.form->Show();
  EXPECT_TRUE(IsWindow(made.ControlWindow()));
  // The latest navigation asked for, and only that one.
  EXPECT_EQ(seen.urls, std::vector<std::wstring>{L"http://murava.example/client.aspx"});
  // Taken: no refusal to report.
  EXPECT_TRUE(refusals.results.empty());
}

TEST(CppWebBrowser, AskingForTheControlMakesItAtOnce) {
  BrowserForm made;
  made.form->Handle();
  ASSERT_TRUE(made.browser->ControlInterface());
  EXPECT_TRUE(IsWindow(made.ControlWindow()));
  made.form->Show();  // and nothing more when the form shows
  EXPECT_TRUE(IsWindow(made.ControlWindow()));
}

}  // namespace
