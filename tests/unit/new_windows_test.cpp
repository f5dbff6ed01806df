// The page's new windows as the client's own: the engine's NewWindow3 event,
// made on the main form's control's event sink as the engine makes it, opens
// a captioned window owned by the main window whose control comes back to
// the engine; that window follows its page's title, place and size, closes
// at the page's window.close(), minimizes with the main window and closes
// with it. Other addresses are the system's.

#include <gtest/gtest.h>
#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <oleidl.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/NewWindows.h"
#include "app/PopupForm.h"
#include "app/UnitMain.h"
#include "tests/support/ApplicationEnvironment.h"
#include "tests/support/LayerTest.h"
#include "tests/support/MessagePump.h"
#include "ui/components/Application.h"
#include "ui/win/ComPtr.h"
#include "ui/win/Scoped.h"

namespace {

// The main form writes its desktop shortcut when none is there: one this
// program made (to itself) goes again at its end.
class DesktopShortcut : public testing::Environment {
 public:
  void SetUp() override {
    existed_ = GetFileAttributesW(Path().c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  void TearDown() override {
    if (!existed_) DeleteFileW(Path().c_str());
  }

 private:
  static std::wstring Path() {
    wchar_t desktop[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
    return std::wstring(desktop) + L"\\MURAVA电台.lnk";
  }
  bool existed_ = false;
};
const testing::Environment* const kDesktopShortcut =
    testing::AddGlobalTestEnvironment(new DesktopShortcut);

// The control's event sink, found as the control finds it: through its site.
ComPtr<IDispatch> EventSink(IUnknown* control) {
  ComPtr<IOleObject> object;
  ComPtr<IOleClientSite> site;
  ComPtr<IDispatch> sink;
  if (control && SUCCEEDED(control->QueryInterface(IID_PPV_ARGS(object.put()))) &&
      SUCCEEDED(object->GetClientSite(site.put())) && site) {
    site->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(sink.put()));
  }
  return sink;
}

// One event call: the arguments in declaration order (DISPPARAMS keeps them
// last first).
HRESULT Fire(IDispatch* sink, DISPID id, std::vector<VARIANT> arguments) {
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return sink->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                      nullptr, nullptr);
}

VARIANT Number(long value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT Text(BSTR value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = value;
  return v;
}

VARIANT BoolRef(VARIANT_BOOL* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_BOOL;
  v.pboolVal = value;
  return v;
}

VARIANT NumberRef(long* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_I4;
  v.plVal = value;
  return v;
}

VARIANT DispatchRef(IDispatch** value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_DISPATCH;
  v.ppdispVal = value;
  return v;
}

struct Opened {
  ComPtr<IDispatch> browser;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  HRESULT result = E_FAIL;
};

// NewWindow3's flags for a window the user's click opened (NWMF_USERINITED,
// NWMF_FIRST).
constexpr long kUserInitiated = 0x2 | 0x4;

// NewWindow3 as the engine fires it for window.open(url).
Opened OpenNewWindow(IDispatch* sink, const wchar_t* url) {
  Opened opened;
  UniqueBstr context(SysAllocString(L"http://murava.example/client.aspx"));
  UniqueBstr address(SysAllocString(url));
  IDispatch* browser = nullptr;
  opened.result = Fire(sink, DISPID_NEWWINDOW3,
                       {DispatchRef(&browser), BoolRef(&opened.cancel), Number(kUserInitiated),
                        Text(context.get()), Text(address.get())});
  opened.browser = ComPtr<IDispatch>(browser);
  return opened;
}

HWND ControlWindow(IDispatch* browser) {
  ComPtr<IOleWindow> window;
  HWND control = nullptr;
  if (browser && SUCCEEDED(browser->QueryInterface(IID_PPV_ARGS(window.put())))) {
    window->GetWindow(&control);
  }
  return control;
}

// The top-level window that holds the control.
HWND PopupOf(IDispatch* browser) { return GetAncestor(ControlWindow(browser), GA_ROOT); }

// The main form's popups still alive.
int Popups(const TFormMain& form) {
  int count = 0;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (dynamic_cast<TFormPopup*>(form.Components(i))) ++count;
  }
  return count;
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

RECT Bounds(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

class NewWindows : public testing::Test {
 protected:
  void SetUp() override {
    form_ = Make<TFormMain>();
    form_->Show();
    sink_ = EventSink(form_->CppWebBrowser->ControlInterface());
    ASSERT_TRUE(sink_);
  }

  Owned<TFormMain> form_;
  ComPtr<IDispatch> sink_;
};

TEST_F(NewWindows, APageOpensInACaptionedWindowOwnedByTheMainWindow) {
  Opened opened = OpenNewWindow(sink_.get(), L"https://murava.example/login");
  ASSERT_EQ(opened.result, S_OK);
  EXPECT_EQ(opened.cancel, VARIANT_FALSE);
  ASSERT_TRUE(opened.browser);
  ComPtr<IWebBrowser2> browser = opened.browser.As<IWebBrowser2>();
  ASSERT_TRUE(browser) << "ppDisp must be a browser control";
  VARIANT_BOOL registered = VARIANT_FALSE;
  browser->get_RegisterAsBrowser(&registered);
  EXPECT_EQ(registered, VARIANT_TRUE);

  HWND popup = PopupOf(opened.browser.get());
  ASSERT_TRUE(IsWindow(popup));
  EXPECT_NE(popup, form_->Handle());
  EXPECT_EQ(GetWindow(popup, GW_OWNER), form_->Handle());
  EXPECT_TRUE(IsWindowVisible(popup));
  const LONG style = GetWindowLongW(popup, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  EXPECT_TRUE(SendMessageW(popup, WM_GETICON, ICON_BIG, 0));
  EXPECT_TRUE(SendMessageW(popup, WM_GETICON, ICON_SMALL, 0));

  // 800 x 600, centred on the main window (the screen holds it).
  const RECT main = Bounds(form_->Handle()), placed = Bounds(popup);
  EXPECT_EQ(placed.right - placed.left, 800);
  EXPECT_EQ(placed.bottom - placed.top, 600);
  EXPECT_LE(std::abs((placed.left + placed.right) - (main.left + main.right)), 1);
  EXPECT_LE(std::abs((placed.top + placed.bottom) - (main.top + main.bottom)), 1);
  // The control fills it.
  RECT client, control;
  GetClientRect(popup, &client);
  GetClientRect(ControlWindow(opened.browser.get()), &control);
  EXPECT_EQ(control.right, client.right);
  EXPECT_EQ(control.bottom, client.bottom);
}

TEST_F(NewWindows, OtherAddressesAreLeftToTheSystem) {
  for (const wchar_t* url : {L"mailto:radio@murava.example", L"ftp://murava.example/a",
                             L"file:///C:/windows/win.ini", L""}) {
    Opened opened = OpenNewWindow(sink_.get(), url);
    EXPECT_EQ(opened.result, S_OK);
    EXPECT_FALSE(opened.browser) << "opened in the client: " << url;
    EXPECT_EQ(opened.cancel, VARIANT_FALSE) << url;
    EXPECT_EQ(Popups(*form_), 0) << url;
  }
  EXPECT_TRUE(IsPageAddress(L"HTTP://murava.example/"));
  EXPECT_TRUE(IsPageAddress(L"about:blank"));
}

TEST_F(NewWindows, TheWindowFollowsItsPagesTitlePlaceAndSize) {
  Opened opened = OpenNewWindow(sink_.get(), L"http://murava.example/share");
  ASSERT_TRUE(opened.browser);
  HWND popup = PopupOf(opened.browser.get());
  ComPtr<IDispatch> sink = EventSink(opened.browser.get());
  ASSERT_TRUE(sink);

  // Any character, the program's code page notwithstanding.
  const wchar_t title[] = L"分享 · Søren 한";
  UniqueBstr text(SysAllocString(title));
  ASSERT_EQ(Fire(sink.get(), DISPID_TITLECHANGE, {Text(text.get())}), S_OK);
  EXPECT_EQ(WindowText(popup), title);

  // The page's area asked for as 400 x 300: the window is that plus its frame.
  long cx = 400, cy = 300;
  ASSERT_EQ(Fire(sink.get(), DISPID_CLIENTTOHOSTWINDOW, {NumberRef(&cx), NumberRef(&cy)}), S_OK);
  RECT frame{0, 0, 400, 300};
  AdjustWindowRectEx(&frame, GetWindowLongW(popup, GWL_STYLE), FALSE,
                     GetWindowLongW(popup, GWL_EXSTYLE));
  EXPECT_EQ(cx, frame.right - frame.left);
  EXPECT_EQ(cy, frame.bottom - frame.top);

  Fire(sink.get(), DISPID_WINDOWSETLEFT, {Number(100)});
  Fire(sink.get(), DISPID_WINDOWSETTOP, {Number(80)});
  Fire(sink.get(), DISPID_WINDOWSETWIDTH, {Number(cx)});
  Fire(sink.get(), DISPID_WINDOWSETHEIGHT, {Number(cy)});
  RECT placed = Bounds(popup);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.top, 80);
  EXPECT_EQ(placed.right - placed.left, cx);
  EXPECT_EQ(placed.bottom - placed.top, cy);

  // Nowhere off the screen, and no larger than it.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Fire(sink.get(), DISPID_WINDOWSETLEFT, {Number(-5000)});
  Fire(sink.get(), DISPID_WINDOWSETTOP, {Number(90000)});
  Fire(sink.get(), DISPID_WINDOWSETWIDTH, {Number(100000)});
  placed = Bounds(popup);
  EXPECT_EQ(placed.left, work.left);
  EXPECT_EQ(placed.right, work.right);
  EXPECT_EQ(placed.bottom, work.bottom);
}

TEST_F(NewWindows, ThePagesWindowCloseClosesItWithoutAsking) {
  Opened opened = OpenNewWindow(sink_.get(), L"http://murava.example/pay");
  ASSERT_TRUE(opened.browser);
  HWND popup = PopupOf(opened.browser.get());
  ComPtr<IDispatch> sink = EventSink(opened.browser.get());
  ASSERT_EQ(Popups(*form_), 1);
  VARIANT childWindow = Number(0);
  childWindow.vt = VT_BOOL;
  childWindow.boolVal = VARIANT_FALSE;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  ASSERT_EQ(Fire(sink.get(), DISPID_WINDOWCLOSING, {childWindow, BoolRef(&cancel)}), S_OK);
  EXPECT_EQ(cancel, VARIANT_TRUE) << "the engine would ask the user";
  opened.browser.reset();
  sink.reset();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(popup); }));
  EXPECT_EQ(Popups(*form_), 0);

  // The user's close is the same.
  opened = OpenNewWindow(sink_.get(), L"http://murava.example/pay");
  popup = PopupOf(opened.browser.get());
  opened.browser.reset();
  PostMessageW(popup, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(popup); }));
  EXPECT_EQ(Popups(*form_), 0);
}

TEST_F(NewWindows, APopupsOwnPopupsAreTheClientsToo) {
  Opened first = OpenNewWindow(sink_.get(), L"http://murava.example/a");
  ASSERT_TRUE(first.browser);
  ComPtr<IDispatch> sink = EventSink(first.browser.get());
  Opened second = OpenNewWindow(sink.get(), L"http://murava.example/b");
  ASSERT_TRUE(second.browser);
  EXPECT_EQ(GetWindow(PopupOf(second.browser.get()), GW_OWNER), form_->Handle());
}

TEST_F(NewWindows, ClosingTheMainWindowClosesThemAll) {
  std::vector<HWND> popups;
  for (const wchar_t* url : {L"http://murava.example/a", L"http://murava.example/b"}) {
    Opened opened = OpenNewWindow(sink_.get(), url);
    ASSERT_TRUE(opened.browser);
    popups.push_back(PopupOf(opened.browser.get()));
  }
  sink_.reset();
  form_.reset();
  for (HWND popup : popups) EXPECT_FALSE(IsWindow(popup));
}

TEST(DropTarget, NoControlTakesDroppedFiles) {
  auto form = Make<TFormMain>();
  VARIANT_BOOL registered = VARIANT_TRUE;
  ASSERT_EQ(form->CppWebBrowser->ControlInterface()->get_RegisterAsDropTarget(&registered), S_OK);
  EXPECT_EQ(registered, VARIANT_FALSE);
  Opened opened = OpenNewWindow(EventSink(form->CppWebBrowser->ControlInterface()).get(),
                                L"http://murava.example/a");
  ComPtr<IWebBrowser2> popup = opened.browser.As<IWebBrowser2>();
  ASSERT_TRUE(popup);
  registered = VARIANT_TRUE;
  ASSERT_EQ(popup->get_RegisterAsDropTarget(&registered), S_OK);
  EXPECT_EQ(registered, VARIANT_FALSE);
}

// Last: it makes the application's main form, as the program's start does,
// which a process does once.
TEST(MainFormsNewWindows, MinimizeWithTheApplicationAndComeBackWithIt) {
  TFormMain* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  Opened opened = OpenNewWindow(EventSink(main->CppWebBrowser->ControlInterface()).get(),
                                L"http://murava.example/a");
  HWND popup = PopupOf(opened.browser.get());
  ASSERT_TRUE(IsWindowVisible(popup));
  Application->Minimize();
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsWindowVisible(popup));
  Application->Restore();
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main->Handle()) && IsWindowVisible(popup); }));
}

}  // namespace
