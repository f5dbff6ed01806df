// The page's new windows as the client's own: the engine's NewWindow3 event,
// made on the main form's control's event sink as the engine makes it, opens
// a captioned window owned by the main window whose control comes back to
// the engine, hidden until the engine shows it; that window follows its
// page's title, place and size, closes at the page's window.close(),
// minimizes with the main window and closes with it. Other addresses open
// nothing in the client.

#include <gtest/gtest.h>
#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <oleidl.h>
#include <shlobj.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "app/Addresses.h"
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

// A VARIANT of `type`, its value set by `set`: the arguments as the engine
// passes them.
template <class Set>
VARIANT Variant(VARTYPE type, Set set) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  set(v);
  return v;
}

VARIANT Number(long value) {
  return Variant(VT_I4, [&](VARIANT& v) { v.lVal = value; });
}
VARIANT Text(BSTR value) {
  return Variant(VT_BSTR, [&](VARIANT& v) { v.bstrVal = value; });
}
VARIANT Bool(bool value) {
  return Variant(VT_BOOL, [&](VARIANT& v) { v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; });
}
VARIANT Dispatch(IDispatch* value) {
  return Variant(VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = value; });
}
VARIANT BoolRef(VARIANT_BOOL* value) {
  return Variant(VT_BYREF | VT_BOOL, [&](VARIANT& v) { v.pboolVal = value; });
}
VARIANT DispatchRef(IDispatch** value) {
  return Variant(VT_BYREF | VT_DISPATCH, [&](VARIANT& v) { v.ppdispVal = value; });
}
VARIANT VariantRef(VARIANT* value) {
  return Variant(VT_BYREF | VT_VARIANT, [&](VARIANT& v) { v.pvarVal = value; });
}

// BeforeNavigate2 as the engine fires it for a top-level navigation of
// `control` to `url`; whether the host cancelled it.
bool Navigate(IDispatch* sink, IDispatch* control, const wchar_t* url) {
  UniqueBstr address(SysAllocString(url));
  VARIANT target = Text(address.get()), empty[4];
  for (VARIANT& v : empty) VariantInit(&v);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  Fire(sink, DISPID_BEFORENAVIGATE2,
       {Dispatch(control), VariantRef(&target), VariantRef(&empty[0]), VariantRef(&empty[1]),
        VariantRef(&empty[2]), VariantRef(&empty[3]), BoolRef(&cancel)});
  return cancel == VARIANT_TRUE;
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
  opened.browser.Attach(browser);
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

// Runs `work` as the handler of a message of the application's loop; true
// once it has run.
bool HandleInAMessage(std::function<void()> work) {
  static std::function<void()>* pending = nullptr;
  struct Procedure {
    static LRESULT CALLBACK Handle(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
      if (msg == WM_APP && pending) std::exchange(pending, nullptr)->operator()();
      return DefWindowProcW(window, msg, wParam, lParam);
    }
  };
  static const ATOM registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure::Handle;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"NewWindowsTestHandler";
    return RegisterClassW(&windowClass);
  }();
  if (!registered) return false;
  UniqueWindow window(CreateWindowExW(0, L"NewWindowsTestHandler", nullptr, 0, 0, 0, 0, 0,
                                      HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!window) return false;
  pending = &work;
  PostMessageW(window.get(), WM_APP, 0, 0);
  const bool ran = PumpUntil([] { return pending == nullptr; });
  pending = nullptr;
  return ran;
}

// A modal loop of someone else's for `ms` milliseconds: every message, as
// a dialog's loop handles them, never through the application's loop.
void RunModalLoop(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < ms) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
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
  // Hidden, as the engine expects the window it is handed, until it asks.
  EXPECT_FALSE(IsWindowVisible(popup));
  ComPtr<IDispatch> sink = EventSink(opened.browser.get());
  ASSERT_TRUE(sink);
  ASSERT_EQ(Fire(sink.get(), DISPID_ONVISIBLE, {Bool(true)}), S_OK);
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

// (mailto:, which asks the system, is proven end to end with a mail handler
// of the test's own.)
TEST_F(NewWindows, OtherAddressesOpenNothingAndAreKeptFromTheEngine) {
  for (const wchar_t* url : {L"ftp://murava.example/a", L"file:///C:/windows/win.ini",
                             L"javascript:alert(1)", L"ms-settings:privacy"}) {
    Opened opened = OpenNewWindow(sink_.get(), url);
    EXPECT_EQ(opened.result, S_OK);
    EXPECT_FALSE(opened.browser) << "opened in the client: " << url;
    EXPECT_EQ(opened.cancel, VARIANT_TRUE) << "left to the engine: " << url;
    EXPECT_EQ(Popups(*form_), 0) << url;
  }
  // window.open() with no address: a blank page, the opener's to write.
  Opened blank = OpenNewWindow(sink_.get(), L"");
  EXPECT_TRUE(blank.browser);
  EXPECT_EQ(blank.cancel, VARIANT_FALSE);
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

  // window.open's left, top, width and height: the width and height are the
  // page's area, the control's, which the window's frame comes around.
  Fire(sink.get(), DISPID_WINDOWSETLEFT, {Number(100)});
  Fire(sink.get(), DISPID_WINDOWSETTOP, {Number(80)});
  Fire(sink.get(), DISPID_WINDOWSETWIDTH, {Number(400)});
  Fire(sink.get(), DISPID_WINDOWSETHEIGHT, {Number(300)});
  RECT placed = Bounds(popup);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.top, 80);
  RECT area;
  GetClientRect(ControlWindow(opened.browser.get()), &area);
  EXPECT_EQ(area.right, 400);
  EXPECT_EQ(area.bottom, 300);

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
  Fire(sink.get(), DISPID_ONVISIBLE, {Bool(true)});
  VARIANT_BOOL cancel = VARIANT_FALSE;
  ASSERT_EQ(Fire(sink.get(), DISPID_WINDOWCLOSING, {Bool(true), BoolRef(&cancel)}), S_OK);
  EXPECT_EQ(cancel, VARIANT_TRUE) << "the engine would close the page itself";
  // Off the screen at once; freed once the loop has the next turn.
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_TRUE(IsWindow(popup));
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

TEST_F(NewWindows, EveryWindowKeepsOtherAddressesFromTheEngine) {
  ComPtr<IDispatch> mainControl;
  form_->CppWebBrowser->ControlInterface()->QueryInterface(IID_PPV_ARGS(mainControl.put()));
  Opened opened = OpenNewWindow(sink_.get(), L"http://murava.example/share");
  ASSERT_TRUE(opened.browser);
  ComPtr<IDispatch> popupSink = EventSink(opened.browser.get());
  struct Case {
    const wchar_t* url;
    bool cancelled;
  };
  const Case cases[] = {
      {L"http://murava.example/next", false},
      {L"HTTPS://murava.example/pay", false},
      {L"about:blank", false},
      {L"javascript:void(0)", false},
      {L"res://ieframe.dll/navcancl.htm", false},
      {L"file:///C:/windows/win.ini", true},
      {L"ms-settings:privacy", true},
      {L"search-ms:query=radio", true},
      {L"unknown-scheme:x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Navigate(sink_.get(), mainControl.get(), c.url), c.cancelled) << "main: " << c.url;
    EXPECT_EQ(Navigate(popupSink.get(), opened.browser.get(), c.url), c.cancelled)
        << "new window: " << c.url;
  }
  // A frame's navigation (its pDisp is not the control) is the page's own.
  ComPtr<IDispatch> frame = EventSink(opened.browser.get());
  EXPECT_FALSE(Navigate(sink_.get(), frame.get(), L"file:///C:/windows/win.ini"));
}

// Where the engine tells no address before the window is made (NewWindow2),
// the new window's first navigation tells it: a window opened for an address
// that opens nothing has nothing to show, and goes.
TEST_F(NewWindows, AWindowWhoseFirstAddressOpensNothingGoes) {
  Opened opened = OpenNewWindow(sink_.get(), L"about:blank");
  ASSERT_TRUE(opened.browser);
  HWND popup = PopupOf(opened.browser.get());
  ComPtr<IDispatch> sink = EventSink(opened.browser.get());
  EXPECT_TRUE(Navigate(sink.get(), opened.browser.get(), L"file:///C:/windows/win.ini"));
  EXPECT_FALSE(IsWindowVisible(popup));
  sink.reset();
  opened.browser.reset();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(popup); }));
  EXPECT_EQ(Popups(*form_), 0);
}

TEST_F(NewWindows, AClosedWindowIsFreedOnlyOnceTheNestedLoopsHaveEnded) {
  Opened opened = OpenNewWindow(sink_.get(), L"http://murava.example/pay");
  ASSERT_TRUE(opened.browser);
  HWND popup = PopupOf(opened.browser.get());
  ComPtr<IDispatch> sink = EventSink(opened.browser.get());
  bool aliveInside = false;
  // As with an alert open in the window: its page's window.close() comes
  // from a message that the engine's modal loop handles, and that loop goes
  // on handling every message, the posted ones too, while the application's
  // loop waits further out.
  ASSERT_TRUE(HandleInAMessage([&] {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(sink.get(), DISPID_WINDOWCLOSING, {Bool(true), BoolRef(&cancel)});
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_FALSE(IsWindowVisible(popup)) << "still on the screen";
    RunModalLoop(300);
    aliveInside = IsWindow(popup);
  }));
  EXPECT_TRUE(aliveInside) << "freed inside a loop nested in a handler";
  sink.reset();
  opened.browser.reset();
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(popup); }));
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
    Fire(EventSink(opened.browser.get()).get(), DISPID_ONVISIBLE, {Bool(true)});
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
  Fire(EventSink(opened.browser.get()).get(), DISPID_ONVISIBLE, {Bool(true)});
  ASSERT_TRUE(IsWindowVisible(popup));
  Application->Minimize();
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsWindowVisible(popup));
  Application->Restore();
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main->Handle()) && IsWindowVisible(popup); }));

  // The main page's window.close(): the client closes as its close button
  // closes it, the engine asking nothing; its new windows leave the screen
  // at once.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  ASSERT_EQ(Fire(EventSink(main->CppWebBrowser->ControlInterface()).get(), DISPID_WINDOWCLOSING,
                 {Bool(false), BoolRef(&cancel)}),
            S_OK);
  EXPECT_EQ(cancel, VARIANT_TRUE) << "the engine would ask the user";
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(IsWindowVisible(popup));
}

TEST(Addresses, WebPagesOpenMailGoesToTheSystemTheRestOpensNothing) {
  using enum TAddressAction;
  struct Case {
    const wchar_t* url;
    TAddressAction navigation, newWindow;
  };
  const Case cases[] = {
      {L"http://murava.example/client.aspx", Engine, Engine},
      {L"HTTPS://murava.example/pay", Engine, Engine},
      {L"about:blank", Engine, Engine},
      {L"", Engine, Engine},
      {nullptr, Engine, Engine},
      {L"javascript:void(0)", Engine, Nothing},
      {L"JavaScript:close()", Engine, Nothing},
      {L"res://ieframe.dll/dnserror.htm", Engine, Nothing},
      {L"mailto:radio@murava.example", Mail, Mail},
      {L"MailTo:radio@murava.example", Mail, Mail},
      {L"file:///C:/windows/win.ini", Nothing, Nothing},
      {L"ms-settings:privacy", Nothing, Nothing},
      {L"search-ms:query=radio", Nothing, Nothing},
      {L"view-source:http://murava.example/", Nothing, Nothing},
      {L"C:\\windows\\win.ini", Nothing, Nothing},
      {L"\\\\server\\share", Nothing, Nothing},
      {L"murava.example", Nothing, Nothing},
      {L"1http://x", Nothing, Nothing},
  };
  for (const Case& c : cases) {
    const std::wstring shown = c.url ? c.url : L"(null)";
    EXPECT_EQ(NavigationAction(c.url), c.navigation) << std::string(shown.begin(), shown.end());
    EXPECT_EQ(NewWindowAction(c.url), c.newWindow) << std::string(shown.begin(), shown.end());
  }
}

}  // namespace
