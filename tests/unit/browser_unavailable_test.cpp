// A system without the browser control (ctest tells Wine not to load the
// library that serves it): a form holding one comes up as far as its windows,
// and its first show throws the layer's exception with the failing result in
// it, with the form off the screen by then, so that what shows the exception
// (the entry point) shows it alone.

#include <gtest/gtest.h>
#include <windows.h>
#include <exdisp.h>

#include <cstdio>
#include <string>

#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/LayerTest.h"
#include "ui/win/ComPtr.h"
#include "ui/controls/CppWebBrowser.h"
#include "ui/text/Exception.h"
#include "ui/components/Form.h"

namespace {

TEST(BrowserUnavailable, TheFormsFirstShowThrowsWithTheFailingResultAndTheFormOffTheScreen) {
  HRESULT direct;
  {
    ComPtr<IUnknown> control;
    direct = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(control.put()));
  }
  ASSERT_TRUE(FAILED(direct)) << "the control is there: not the system this test needs";

  auto form = Make<TForm>();
  form->SetBounds(150, 150, 300, 200);
  auto* browser = new TCppWebBrowser(form.get());
  browser->SetBounds(0, 0, 300, 200);
  browser->SetParent(form.get());
  ASSERT_TRUE(IsWindow(form->Handle()));
  EXPECT_EQ(
      browser->Navigate(L"http://murava.example/client.aspx", nullptr, nullptr, nullptr, nullptr),
      S_OK);  // kept for the control

  std::string message;
  try {
    form->Show();
    FAIL() << "no exception";
  } catch (Exception& error) {
    message = error.Message.str();
  }
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(direct));
  EXPECT_NE(message.find(hex), std::string::npos) << message;
  EXPECT_NE(message.find("web browser"), std::string::npos) << message;
}

}  // namespace
