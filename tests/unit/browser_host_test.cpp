#include <winsock2.h>
#include <ws2tcpip.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <docobj.h>
#include <mshtmhst.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/MessagePump.h"
#include "ui/browser/BrowserHost.h"
#include "ui/win/ComPtr.h"
#include "ui/controls/CppWebBrowser.h"
#include "ui/win/ComInit.h"
#include "ui/win/Scoped.h"
#include "tests/support/UniqueSocket.h"

namespace {

constexpr int kClientWidth = 456;
constexpr int kClientHeight = 270;
constexpr wchar_t kWindowClass[] = L"BrowserHostTestWindow";

// Winsock for one scope, cleaned up exactly when it started.
class WinsockSession {
 public:
  WinsockSession() : error_(WSAStartup(MAKEWORD(2, 2), &data_)) {}
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  ~WinsockSession() {
    if (error_ == 0) WSACleanup();
  }

  // WSAStartup's answer: 0 when Winsock is up.
  int Error() const { return error_; }

 private:
  WSADATA data_;
  int error_;
};

// An HTTP server on 127.0.0.1, served from the test's own message loop: its
// sockets are non-blocking and polled between messages. It answers every
// request with a tiny page and records the request lines it saw.
class LocalHttpServer {
 public:
  LocalHttpServer() : listener_(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    u_long nonBlocking = 1;
    if (bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener_.get(), 8) == 0 &&
        getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        ioctlsocket(listener_.get(), FIONBIO, &nonBlocking) == 0)
      port_ = ntohs(address.sin_port);
  }

  int port() const { return port_; }
  const std::vector<std::string>& RequestLines() const { return lines_; }

  // Takes what has arrived so far; never waits.
  void Poll() {
    for (UniqueSocket accepted;
         (accepted = UniqueSocket(accept(listener_.get(), nullptr, nullptr)));) {
      u_long nonBlocking = 1;
      ioctlsocket(accepted.get(), FIONBIO, &nonBlocking);
      clients_.push_back(Client{std::move(accepted), {}});
    }
    std::erase_if(clients_, [this](Client& client) { return Serve(client); });
  }

 private:
  struct Client {
    UniqueSocket socket;
    std::string request;
  };

  // True once the client is done with: answered, gone or failed.
  bool Serve(Client& client) {
    char buffer[1024];
    for (;;) {
      const int received = recv(client.socket.get(), buffer, sizeof buffer, 0);
      if (received > 0) {
        client.request.append(buffer, received);
        continue;
      }
      if (received < 0 && WSAGetLastError() == WSAEWOULDBLOCK) break;
      return true;
    }
    if (client.request.find("\r\n\r\n") == std::string::npos) return false;
    lines_.push_back(client.request.substr(0, client.request.find("\r\n")));
    static const char reply[] =
        "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n"
        "Connection: close\r\n\r\n<html></html>";
    send(client.socket.get(), reply, sizeof reply - 1, 0);
    shutdown(client.socket.get(), SD_SEND);
    return true;
  }

  UniqueSocket listener_;
  int port_ = 0;
  std::vector<Client> clients_;
  std::vector<std::string> lines_;
};

HWND ControlWindow(const BrowserHost& host) {
  ComPtr<IOleWindow> window;
  HWND control = nullptr;
  if (host.Browser() && SUCCEEDED(host.Browser()->QueryInterface(IID_PPV_ARGS(window.put()))))
    window->GetWindow(&control);
  return control;
}

// The window's rectangle in its parent's client coordinates.
RECT PlacementOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The site the host gave its control, as the control holds it.
ComPtr<IOleClientSite> SiteOf(const BrowserHost& host) {
  ComPtr<IOleObject> object;
  ComPtr<IOleClientSite> site;
  if (host.Browser() && SUCCEEDED(host.Browser()->QueryInterface(IID_PPV_ARGS(object.put())))) {
    object->GetClientSite(site.put());
  }
  return site;
}

void ExpectRect(const RECT& actual, const RECT& expected) {
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

// OLE for the thread and a visible top-level window of the program's size.
class BrowserHostTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ole_.Result(), S_OK);
    // Registered once, for the whole run.
    static const ATOM registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
      windowClass.lpszClassName = kWindowClass;
      return RegisterClassW(&windowClass);
    }();
    ASSERT_NE(registered, 0);
    window_ = MakeWindow();
    ASSERT_TRUE(window_);
  }
  void TearDown() override { window_.reset(); }

  static UniqueWindow MakeWindow() {
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    UniqueWindow window(CreateWindowExW(0, kWindowClass, L"host",
                                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50,
                                        frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr));
    if (window) ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    return window;
  }

  HWND window() const { return window_.get(); }

  ScopedOleInit ole_;  // first made, last gone
  UniqueWindow window_;
};

}  // namespace

TEST_F(BrowserHostTest, ActivatesInPlaceFillingTheHostAndFollowsResize) {
  BrowserHost host;
  ASSERT_EQ(host.Create(window()), S_OK);
  ASSERT_NE(host.Browser(), nullptr);
  const HWND control = ControlWindow(host);
  ASSERT_TRUE(IsWindow(control));
  EXPECT_EQ(GetParent(control), window());
  EXPECT_TRUE(IsWindowVisible(control));
  ExpectRect(PlacementOf(control), RECT{0, 0, kClientWidth, kClientHeight});
  // Not silent: that would hide the engine's sign-in boxes and certificate
  // warnings along with script errors (the site takes those instead).
  VARIANT_BOOL silent = VARIANT_TRUE;
  EXPECT_EQ(host.Browser()->get_Silent(&silent), S_OK);
  EXPECT_EQ(silent, VARIANT_FALSE);

  host.Resize(300, 120);
  ExpectRect(PlacementOf(control), RECT{0, 0, 300, 120});
}

// The control may be kept alive past the host by a reference of its own; the
// host's teardown must still take it out of the window and off our site.
TEST_F(BrowserHostTest, DestructionDeactivatesAControlThatOutlivesTheHost) {
  ComPtr<IOleObject> kept;
  HWND control;
  {
    BrowserHost host;
    ASSERT_EQ(host.Create(window()), S_OK);
    control = ControlWindow(host);
    ASSERT_TRUE(IsWindow(control));
    ASSERT_EQ(host.Browser()->QueryInterface(IID_PPV_ARGS(kept.put())), S_OK);
  }
  ASSERT_TRUE(PumpPending());  // whatever the control posted to itself
  EXPECT_FALSE(IsWindow(control));
  ComPtr<IOleClientSite> site;
  kept->GetClientSite(site.put());
  EXPECT_FALSE(site) << "the control still holds the host's site";
  kept.reset();

  BrowserHost again;
  ASSERT_EQ(again.Create(window()), S_OK);
  EXPECT_EQ(GetParent(ControlWindow(again)), window());
}

// What the site tells the control about its host, read as the control reads
// it: a flat border, and a host that is DPI-aware, so that the page zooms as a
// whole on a high-DPI screen; double-clicks as the control has them.
TEST_F(BrowserHostTest, HostInformationAsksForAFlatDpiAwarePage) {
  BrowserHost host;
  ASSERT_EQ(host.Create(window()), S_OK);
  auto handler = SiteOf(host).As<IDocHostUIHandler>();
  ASSERT_TRUE(handler);
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DPI_AWARE));
  EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
  EXPECT_EQ(info.pchHostCss, nullptr);
  EXPECT_EQ(info.pchHostNS, nullptr);
}

// The site's answers to the engine, asked as the engine asks them: which
// menus and keys the host takes (S_OK: taken, the engine does nothing;
// S_FALSE: the engine's own), and that a script error is taken without a
// dialog while the page's scripts go on.
// The command groups of mshtmhst.h, which mingw's uuid library lacks:
// CGID_DocHostCommandHandler and CGID_MSHTML.
constexpr GUID kDocHost = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
constexpr GUID kMshtml = {
    0xde4ba900, 0x59ca, 0x11cf, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

TEST_F(BrowserHostTest, TheSiteAnswersTheEngineAsAClientDoes) {
  BrowserHost host;
  ASSERT_EQ(host.Create(window()), S_OK);
  ComPtr<IOleClientSite> site = SiteOf(host);
  auto handler = site.As<IDocHostUIHandler>();
  auto commands = site.As<IOleCommandTarget>();
  ASSERT_TRUE(handler);
  ASSERT_TRUE(commands);

  POINT at{10, 10};
  struct Menu {
    DWORD kind;
    HRESULT answer;
  };
  for (const Menu& menu : {Menu{CONTEXT_MENU_DEFAULT, S_OK}, Menu{CONTEXT_MENU_TEXTSELECT, S_FALSE},
                           Menu{CONTEXT_MENU_CONTROL, S_FALSE}}) {
    EXPECT_EQ(handler->ShowContextMenu(menu.kind, &at, nullptr, nullptr), menu.answer)
        << "menu kind " << menu.kind;
  }

  // The keys as the control hands them over, with Ctrl held down.
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  BYTE held[256];
  std::copy(std::begin(keys), std::end(keys), std::begin(held));
  held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
  ASSERT_TRUE(SetKeyboardState(held));
  struct Key {
    WPARAM key;
    HRESULT answer;
  };
  for (const Key& key : {Key{'N', S_OK}, Key{'C', S_FALSE}}) {
    MSG msg{window(), WM_KEYDOWN, key.key, 0, 0, {}};
    EXPECT_EQ(handler->TranslateAccelerator(&msg, &kMshtml, 0), key.answer)
        << "Ctrl+" << static_cast<char>(key.key);
  }
  SetKeyboardState(keys);

  VARIANT in, out;
  VariantInit(&in);
  VariantInit(&out);
  EXPECT_EQ(commands->Exec(&kDocHost, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out), S_OK);
  EXPECT_EQ(out.vt, VT_BOOL);
  EXPECT_EQ(out.boolVal, VARIANT_TRUE) << "the page's scripts must go on";
  // Everything else stays the engine's.
  EXPECT_EQ(commands->Exec(&kDocHost, OLECMDID_PRINT, 0, nullptr, nullptr),
            OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(commands->Exec(nullptr, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr),
            OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(commands->Exec(&kMshtml, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr),
            OLECMDERR_E_UNKNOWNGROUP);
  OLECMD status[] = {{OLECMDID_SHOWSCRIPTERROR, 0}, {OLECMDID_PRINT, 0}};
  ASSERT_EQ(commands->QueryStatus(&kDocHost, 2, status, nullptr), S_OK);
  EXPECT_EQ(status[0].cmdf, static_cast<DWORD>(OLECMDF_SUPPORTED | OLECMDF_ENABLED));
  EXPECT_EQ(status[1].cmdf, 0u);
}

TEST_F(BrowserHostTest, CreateFailsCleanlyWithoutAUsableHost) {
  UniqueWindow destroyed = MakeWindow();
  const HWND stale = destroyed.get();
  destroyed.reset();
  for (HWND bogus : {HWND{}, stale}) {
    BrowserHost host;
    EXPECT_TRUE(FAILED(host.Create(bogus)));
    EXPECT_EQ(host.Browser(), nullptr);
    EXPECT_TRUE(FAILED(host.Navigate(L"about:blank", nullptr, nullptr, nullptr, nullptr)));
    host.Resize(10, 10);
    MSG key{window(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(host.TranslateAccelerator(&key));
    // Still usable for a real host afterwards.
    ASSERT_EQ(host.Create(window()), S_OK);
    EXPECT_NE(host.Browser(), nullptr);
  }
}

TEST_F(BrowserHostTest, SecondCreateIsRefusedAndKeepsTheFirstControl) {
  BrowserHost host;
  ASSERT_EQ(host.Create(window()), S_OK);
  IWebBrowser2* const first = host.Browser();
  EXPECT_EQ(host.Create(window()), E_UNEXPECTED);
  EXPECT_EQ(host.Browser(), first);
}

TEST_F(BrowserHostTest, NavigateAcceptsOmittedArguments) {
  BrowserHost host;
  ASSERT_EQ(host.Create(window()), S_OK);
  VARIANT omitted[4] = {EmptyParam(), EmptyParam(), EmptyParam(), EmptyParam()};
  EXPECT_EQ(host.Navigate(L"about:blank", &omitted[0], &omitted[1], &omitted[2], &omitted[3]),
            S_OK);
  EXPECT_EQ(host.Navigate(L"about:blank", nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(host.Navigate(nullptr, nullptr, nullptr, nullptr, nullptr), E_POINTER);
}

TEST_F(BrowserHostTest, NavigateRequestsThePageFromTheServer) {
  WinsockSession winsock;
  ASSERT_EQ(winsock.Error(), 0);
  LocalHttpServer server;
  ASSERT_NE(server.port(), 0);
  BrowserHost host;
  ASSERT_EQ(host.Create(window()), S_OK);
  const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.port()) + L"/client.aspx";
  VARIANT flags;
  VariantInit(&flags);
  flags.vt = VT_I4;
  flags.lVal = navNoHistory | navNoReadFromCache;
  VARIANT omitted = EmptyParam();
  ASSERT_EQ(host.Navigate(url.c_str(), &flags, &omitted, &omitted, &omitted), S_OK);

  auto requested = [&server] {
    server.Poll();
    for (const std::string& line : server.RequestLines())
      if (line.rfind("GET /client.aspx ", 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(PumpUntil(requested, 15000)) << "requests seen: " << server.RequestLines().size();
}
