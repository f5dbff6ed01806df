// What a page does inside the control, each played from a test's command:
// window.open, window.close, alert, title and place changes, a script
// error, a right-click, a call of window.external, a click into the page.

#include <docobj.h>
#include <exdispid.h>

#include <vector>

#include "tests/engine/Browser.h"
#include "tests/engine/EventArguments.h"
#include "tests/engine/Play.h"
#include "tests/engine/ScriptObject.h"

namespace {

// CGID_DocHostCommandHandler (mshtmhst.h declares it; no library defines
// it).
const GUID kDocHostCommandHandler = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

// NWMF_USERINITED and NWMF_FIRST: a window the user's action opens, the
// first of that action (shobjidl.h has them for XP SP2 and later only).
constexpr ULONG kUserInitedFirst = 0x2 | 0x4;

// The caption the engine gives a page's alert.
const wchar_t kAlertCaption[] = L"Message from webpage";

// The owners of the alerts open now, the innermost last.
std::vector<HWND>& OpenAlerts() {
  static std::vector<HWND> alerts;
  return alerts;
}

struct AlertSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindAlert(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<AlertSearch*>(param);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") == 0 && GetWindow(window, GW_OWNER) == search.owner) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// window.open. NewWindow3 "is available only in Windows XP SP2 or later.
// This event fires instead of NewWindow2"; on the older systems
// (`system xp`) NewWindow2 fires alone. ppDisp "optionally, receives a new,
// hidden WebBrowser or InternetExplorer object with no URL loaded"; Cancel
// cancels the navigation, so that nothing opens; bstrUrlContext is "the URL
// of the page that is opening the new window". A host that neither cancels
// nor hands a control back leaves the window to the engine, which opens a
// browser window of its own. Which NWMF flags a call of window.open gets
// the documentation does not say: those of a click's first window
// (NWMF_USERINITED | NWMF_FIRST).
void Browser::OpenWindow(const std::wstring& url, const WindowFeatures& features) {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "the page opens a window").Text("url", url);
  IDispatch* given = nullptr;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  const char* name = OlderSystem() ? "NewWindow2" : "NewWindow3";
  EventArguments arguments;
  arguments.DispatchRef(&given);
  arguments.BoolRef(&cancel);
  if (!OlderSystem()) {
    arguments.UnsignedLong(kUserInitedFirst);
    arguments.Bstr(url_);
    arguments.Bstr(url);
  }
  const Fired fired = Fire(name, OlderSystem() ? DISPID_NEWWINDOW2 : DISPID_NEWWINDOW3, arguments);
  // The reference the host handed back is the engine's now.
  ComPtr<IDispatch> opened;
  opened.Attach(given);
  Browser* target = FromObject(given);
  {
    Record record("event", number_);
    record.Ascii("name", name)
        .Text("url", url)
        .Text("context", url_)
        .Flag("cancel", cancel != VARIANT_FALSE);
    if (!given) {
      record.Number("ppdisp", 0);
    } else if (target) {
      record.Number("ppdisp", target->number_);
    } else {
      record.Ascii("ppdisp", "foreign");
    }
    record.Number("sinks", fired.sinks);
  }
  if (fired.ended) return;
  if (cancel != VARIANT_FALSE) {
    Record("engine", number_).Ascii("action", "opened no window").Text("url", url);
  } else if (!given) {
    Record("engine", number_)
        .Ascii("action", "opened a browser window of its own")
        .Text("url", url);
  } else if (!target) {
    Record("engine", number_)
        .Ascii("action", "opened the page in the object given")
        .Text("url", url);
  } else {
    target->RecordSight(name);
    target->PlayOpened(*this, url, features);
  }
}

// The new window's control, as window.open has it opened: the window's
// features first (WindowSetResizable, and WindowSetLeft, -Top, -Width and
// -Height for those the page gave: WindowSetWidth "is also fired when a new
// window is opened through scripting, by using the window.open method. The
// value of the Width parameter indicates the width requested in the call to
// window.open"; ClientToHostWindow "is fired when a new window is opened
// through scripting"), then OnVisible(true), then the navigation to the
// address. The order of these the documentation does not give; this is the
// stand-in's. What the engine does with ClientToHostWindow's answer it does
// not say either: the answer is recorded and not used, and the WindowSet*
// values stay the page's, as their documentation says.
void Browser::PlayOpened(Browser& opener, const std::wstring& url, const WindowFeatures& features) {
  Hold hold(*this);
  if (closed_) return;
  openedByScript_ = true;
  opener_ = opener.number_;
  Record("engine", number_).Ascii("action", "opened by window.open").Number("opener", opener_);
  if (!FireWindowFeatures(features, true)) return;
  EventArguments visible;
  visible.Bool(true);
  if (!FireSimple("OnVisible", DISPID_ONVISIBLE, visible)) return;
  RecordSight("OnVisible");
  StartNavigation(url, nullptr, L"");
}

bool Browser::FireWindowFeatures(const WindowFeatures& features, bool opening) {
  auto fire = [this, opening](const char* name, DISPID id, EventArguments& arguments, long value) {
    const Fired fired = Fire(name, id, arguments);
    Record("event", number_)
        .Ascii("name", name)
        .Number("value", value)
        .Number("sinks", fired.sinks);
    if (!fired.ended && opening) RecordSight(name);
    return !fired.ended;
  };
  if (opening) {
    EventArguments arguments;
    const bool resizable = features.resizable.value_or(true);
    arguments.Bool(resizable);
    if (!fire("WindowSetResizable", DISPID_WINDOWSETRESIZABLE, arguments, resizable)) return false;
  }
  const struct {
    const char* name;
    DISPID id;
    const std::optional<long>& value;
  } bounds[] = {{"WindowSetLeft", DISPID_WINDOWSETLEFT, features.left},
                {"WindowSetTop", DISPID_WINDOWSETTOP, features.top},
                {"WindowSetWidth", DISPID_WINDOWSETWIDTH, features.width},
                {"WindowSetHeight", DISPID_WINDOWSETHEIGHT, features.height}};
  for (const auto& bound : bounds) {
    if (!bound.value) continue;
    EventArguments arguments;
    arguments.Long(*bound.value);
    if (!fire(bound.name, bound.id, arguments, *bound.value)) return false;
  }
  if (opening && (features.width || features.height)) {
    RECT client{};
    if (window_.Handle()) GetClientRect(window_.Handle(), &client);
    long cx = features.width.value_or(client.right), cy = features.height.value_or(client.bottom);
    const long askedX = cx, askedY = cy;
    EventArguments arguments;
    arguments.LongRef(&cx);
    arguments.LongRef(&cy);
    const bool ended = Fire("ClientToHostWindow", DISPID_CLIENTTOHOSTWINDOW, arguments).ended;
    Record("event", number_)
        .Ascii("name", "ClientToHostWindow")
        .Number("cx", askedX)
        .Number("cy", askedY)
        .Number("cx_out", cx)
        .Number("cy_out", cy);
    if (ended) return false;
  }
  return true;
}

// window.close, by the page itself or by its opener's w.close(): the same
// event on this instance. WindowClosing "is fired when a window is closed
// from script"; bIsChildWindow tells "whether the window was created from
// script"; Cancel "specifies whether the window is prevented from
// closing". Not prevented, "the default behavior ... is to close windows
// that were created by script without asking the user. If an attempt is
// made to close ... the WebBrowser control window through script, the user
// is prompted": the engine closes the page of a window that script made
// (its area goes white), and asks the user about any other (recorded; no
// dialog shows).
void Browser::CloseWindow() {
  Hold hold(*this);
  if (closed_) return;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EventArguments arguments;
  arguments.Bool(openedByScript_);
  arguments.BoolRef(&cancel);
  const Fired fired = Fire("WindowClosing", DISPID_WINDOWCLOSING, arguments);
  Record("event", number_)
      .Ascii("name", "WindowClosing")
      .Flag("child", openedByScript_)
      .Flag("cancel", cancel != VARIANT_FALSE)
      .Number("sinks", fired.sinks);
  if (fired.ended || cancel != VARIANT_FALSE) return;
  if (openedByScript_) {
    pageClosed_ = true;
    window_.Repaint();
    Record("engine", number_).Ascii("action", "closed its page");
  } else {
    Record("engine", number_).Ascii("action", "asked the user whether to close the window");
  }
}

// alert(): the engine first offers the message to the host's
// IDocHostShowUI::ShowMessage, which MSHTML finds on the client site and
// calls "to display a message box"; S_OK means the host showed it. Else the
// engine shows its own modal message box, owned by the page's top-level
// window, from inside the page's script: the call returns when the user
// answers (`dismiss`).
void Browser::Alert(const std::wstring& text) {
  Hold hold(*this);
  if (closed_) return;
  HWND owner = DialogOwner();
  ComPtr<IDocHostShowUI> showUi = site_ ? site_.As<IDocHostShowUI>() : ComPtr<IDocHostShowUI>();
  Record("site", number_).Ascii("name", "IDocHostShowUI").Flag("found", bool(showUi));
  if (showUi) {
    LRESULT pressed = 0;
    const Answer asked = Ask("ShowMessage", [&] {
      return showUi->ShowMessage(owner, const_cast<LPOLESTR>(text.c_str()),
                                 const_cast<LPOLESTR>(kAlertCaption), MB_OK | MB_ICONWARNING,
                                 nullptr, 0, &pressed);
    });
    if (asked.ended) return;
    if (asked.result == S_OK) {
      Record("engine", number_).Ascii("action", "left the alert to the host").Text("text", text);
      return;
    }
  }
  Record("engine", number_)
      .Ascii("action", "shows an alert")
      .Text("text", text)
      .Number("owner", reinterpret_cast<UINT_PTR>(owner));
  OpenAlerts().push_back(owner);
  int pressed;
  {
    OwnCall own(*this, "alert");
    pressed = MessageBoxW(owner, text.c_str(), kAlertCaption, MB_OK | MB_ICONWARNING);
  }
  OpenAlerts().pop_back();
  Record("engine", number_).Ascii("action", "the alert ended").Number("button", pressed);
}

// The user's OK on the innermost alert.
void Browser::DismissAlert() {
  if (OpenAlerts().empty()) {
    Record("command").Ascii("error", "no alert is open");
    return;
  }
  AlertSearch search{OpenAlerts().back(), nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &FindAlert, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    Record("command").Ascii("error", "the alert's box is not found");
    return;
  }
  const bool posted =
      PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != FALSE;
  Record("engine").Ascii("action", "the user answers the alert").Flag("posted", posted);
}

// TitleChange "fires when the title of a document in the object becomes
// available or changes"; Text a VT_BSTR.
void Browser::ChangeTitle(const std::wstring& title) {
  Hold hold(*this);
  if (closed_) return;
  title_ = title;
  EventArguments arguments;
  arguments.Bstr(title);
  Record("engine", number_).Ascii("action", "the page sets its title").Text("title", title);
  FireSimple("TitleChange", DISPID_TITLECHANGE, arguments);
}

// moveTo and resizeTo: the WindowSetLeft, -Top, -Width and -Height events
// for what the page changes ("fired when the width of a window is
// changed").
void Browser::MoveWindow(const WindowFeatures& features) {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "the page moves its window");
  FireWindowFeatures(features, false);
}

// A script error, as the knowledge base's "handle script errors as a
// WebBrowser host" has it: the engine asks the client site's
// IOleCommandTarget::Exec(CGID_DocHostCommandHandler,
// OLECMDID_SHOWSCRIPTERROR), pvaIn the document. S_OK with pvaOut
// VARIANT_TRUE: the host handled it and scripts run on; VARIANT_FALSE:
// scripts stop. Without an answer (no IOleCommandTarget, or it does not
// know the command) the engine decides: nothing shows when it is Silent
// ("dialog boxes are not displayed"), its script-error dialog otherwise
// (recorded; no dialog shows).
void Browser::ScriptError() {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "a script error in the page");
  ComPtr<IOleCommandTarget> target =
      site_ ? site_.As<IOleCommandTarget>() : ComPtr<IOleCommandTarget>();
  Record("site", number_).Ascii("name", "IOleCommandTarget").Flag("found", bool(target));
  if (target) {
    VARIANT in, out;
    VariantInit(&in);
    VariantInit(&out);
    in.vt = VT_UNKNOWN;
    in.punkVal = new ScriptObject(L"document");
    ClearedVariant inOwner(&in), outOwner(&out);
    const Answer asked = Ask("Exec SHOWSCRIPTERROR", [&] {
      return target->Exec(&kDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out);
    });
    Record("site", number_).Ascii("name", "script error answer").Json("out", VariantJson(out));
    if (asked.ended) return;
    if (asked.result == S_OK) {
      const bool runOn = out.vt == VT_BOOL && out.boolVal != VARIANT_FALSE;
      Record("engine", number_)
          .Ascii("action", runOn ? "runs the page's scripts on" : "stopped the page's scripts");
      return;
    }
  }
  Record("engine", number_)
      .Ascii("action",
             silent_ ? "showed no script error dialog: Silent" : "showed its script error dialog");
}

// A right-click in the page: the engine calls the host's
// IDocHostUIHandler::ShowContextMenu(kind, point, command target, element).
// S_OK: "host displayed its UI", nothing more; any other answer: the engine
// shows its own menu (recorded; no menu shows).
void Browser::ContextMenu(DWORD kind) {
  Hold hold(*this);
  if (closed_) return;
  POINT at{0, 0};
  if (HWND window = window_.Handle()) {
    RECT client;
    GetClientRect(window, &client);
    at = {client.right / 2, client.bottom / 2};
    ClientToScreen(window, &at);
  }
  HRESULT result = E_NOTIMPL;
  if (uiHandler_) {
    ComPtr<IDispatch> element, commands;
    element.Attach(new ScriptObject(L"element"));
    commands.Attach(new ScriptObject(L"command target"));
    const Answer asked = Ask("ShowContextMenu", [&] {
      return uiHandler_->ShowContextMenu(kind, &at, commands.get(), element.get());
    });
    if (asked.ended) return;
    result = asked.result;
  }
  Record("engine", number_)
      .Ascii("action", result == S_OK ? "showed no context menu" : "showed its context menu")
      .Number("menu", kind);
}

// window.external.<method>(arguments): the engine gets the object from the
// host's IDocHostUIHandler::GetExternal, then calls it as script calls any
// object: GetIDsOfNames for the name, Invoke(DISPATCH_METHOD) with the
// arguments.
void Browser::CallExternal(const std::wstring& method, const std::vector<std::wstring>& words) {
  Hold hold(*this);
  if (closed_) return;
  ComPtr<IDispatch> external;
  HRESULT result = E_NOINTERFACE;
  if (uiHandler_) {
    const Answer asked =
        Ask("GetExternal", [&] { return uiHandler_->GetExternal(external.put()); });
    if (asked.ended) return;
    result = asked.result;
  }
  Record("site", number_)
      .Ascii("name", "window.external")
      .Result("hr", result)
      .Flag("object", bool(external));
  if (!external) {
    Record("engine", number_).Ascii("action", "the page's call finds no window.external");
    return;
  }
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(method.c_str());
  const Answer named = Ask("external GetIDsOfNames", [&] {
    return external->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  });
  if (named.ended) return;
  if (FAILED(named.result)) {
    Record("engine", number_)
        .Ascii("action", "the page's call names no method")
        .Text("method", method);
    return;
  }
  ScriptArguments arguments(words);
  VARIANT value;
  VariantInit(&value);
  ClearedVariant valueOwner(&value);
  EXCEPINFO exception{};
  UINT wrong = 0;
  const Answer called = Ask("external Invoke", [&] {
    return external->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, arguments.Params(),
                            &value, &exception, &wrong);
  });
  UniqueBstr source(exception.bstrSource), description(exception.bstrDescription),
      help(exception.bstrHelpFile);
  Record("engine", number_)
      .Ascii("action", "the page called window.external")
      .Text("method", method)
      .Result("hr", called.result)
      .Json("result", VariantJson(value))
      .Text("exception", description ? description.get() : L"");
}

// A click into the page: the control UI-activates and takes the focus.
void Browser::TakeFocus() {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "the page takes the focus");
  ActivateUi();
}

void Browser::PageClicked() {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "a click into the page");
  ActivateUi();
}
