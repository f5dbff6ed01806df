// Navigations: the program's Navigate and the page's own, BeforeNavigate2
// inside the call, the answer played from the queue as the test told it
// (Play.h), and the events that carry no answer back.

#include <exdispid.h>

#include "tests/engine/Browser.h"
#include "tests/engine/CommandWindow.h"
#include "tests/engine/EventArguments.h"
#include "tests/engine/Play.h"
#include "tests/engine/Text.h"

namespace {

// What the engine does with an address it does not show itself: mailto:
// and the other protocols with a handler of their own go to the system;
// file: opens in the engine.
enum class Scheme { Page, File, Script, System };

Scheme SchemeOf(const std::wstring& url) {
  for (const wchar_t* page : {L"http:", L"https:", L"about:", L"res:"}) {
    if (StartsWithNoCase(url, page)) return Scheme::Page;
  }
  if (StartsWithNoCase(url, L"javascript:")) return Scheme::Script;
  if (StartsWithNoCase(url, L"file:")) return Scheme::File;
  return Scheme::System;
}

// The engine's own error page for a failed navigation: its resource page
// for an HTTP status, or the one for a connection that failed.
std::wstring ErrorPage(long status, const std::wstring& url) {
  std::wstring page = status >= 400 && status < 600
                          ? L"res://ieframe.dll/http_" + std::to_wstring(status) + L".htm"
                          : std::wstring(L"res://ieframe.dll/dnserror.htm");
  return page + L"#" + url;
}

}  // namespace

// BeforeNavigate2's arguments as the documentation lays them out: pDisp
// the control's IDispatch; URL, Flags, TargetFrameName, PostData and
// Headers each a VT_BYREF|VT_VARIANT, referring to a VT_BSTR (URL), a VT_I4
// (Flags, 0), a VT_BSTR (no frame named: null), "a VARIANT structure of
// type VT_BYREF|VT_VARIANT" for PostData, which refers in turn to the data
// (VT_ARRAY|VT_UI1) or to VT_EMPTY when no form data is sent, and a VT_BSTR
// (Headers); Cancel a VT_BYREF|VT_BOOL. True when the navigation goes on.
bool Browser::FireBeforeNavigate2(const std::wstring& url, const std::string* postData,
                                  const std::wstring& headers) {
  EventArguments arguments;
  arguments.Dispatch(Self());
  arguments.StringRef(url);
  arguments.LongVariantRef(0);
  arguments.NullStringRef();
  VARIANT& post = arguments.VariantRef();
  VARIANT& data = arguments.Kept();
  post.vt = VT_BYREF | VT_VARIANT;
  post.pvarVal = &data;
  if (postData) {
    data.vt = VT_ARRAY | VT_UI1;
    data.parray = arguments.KeptBytes(*postData);
  }
  if (headers.empty()) {
    arguments.NullStringRef();
  } else {
    arguments.StringRef(headers);
  }
  VARIANT_BOOL cancel = VARIANT_FALSE;
  arguments.BoolRef(&cancel);
  const Fired fired = Fire("BeforeNavigate2", DISPID_BEFORENAVIGATE2, arguments);
  Record record("event", number_);
  record.Ascii("name", "BeforeNavigate2").Text("url", url).Flag("cancel", cancel != VARIANT_FALSE);
  if (postData) record.Text("post", Wide(*postData));
  record.Number("sinks", fired.sinks);
  return !fired.ended && cancel == VARIANT_FALSE;
}

// BeforeNavigate2 fires inside the call that starts the navigation (as
// Wine's control fires it for a control's first navigation); the rest of
// the navigation plays from the thread's queue, as the engine's download
// does.
HRESULT Browser::StartNavigation(const std::wstring& url, const std::string* postData,
                                 const std::wstring& headers) {
  if (!FireBeforeNavigate2(url, postData, headers)) return S_OK;
  switch (SchemeOf(url)) {
    case Scheme::System:
      // The documentation says nothing of these; the engine hands an
      // address with a protocol handler of its own to the system.
      Record("engine", number_)
          .Ascii("action", "handed the address to the system")
          .Text("url", url)
          .Text("scheme", url.substr(0, url.find(L':') + 1));
      return S_OK;
    case Scheme::Script:
      Record("engine", number_).Ascii("action", "ran the address as script").Text("url", url);
      return S_OK;
    case Scheme::File:
      Record("engine", number_).Ascii("action", "opened file: in the engine").Text("url", url);
      break;
    case Scheme::Page:
      break;
  }
  const unsigned serial = ++navigation_;
  busy_ = true;
  readyState_ = READYSTATE_LOADING;
  const int number = number_;
  Later([number, serial, url] {
    if (Browser* browser = Find(number)) browser->AnswerNavigation(serial, url);
  });
  return S_OK;
}

void Browser::AnswerNavigation(unsigned serial, const std::wstring& url) {
  Hold hold(*this);
  // A later navigation, a Stop or a Close has taken this one's place.
  if (serial != navigation_ || closed_) return;
  const NavigationAnswer answer = AnswerFor(url);
  // "Fired shortly after the BeforeNavigate2 event, unless the navigation
  // is canceled."
  EventArguments none;
  if (!FireSimple("DownloadBegin", DISPID_DOWNLOADBEGIN, none) || serial != navigation_) return;
  switch (answer.kind) {
    case NavigationAnswer::Hang:
      Record("engine", number_).Ascii("action", "waits for an answer").Text("url", url);
      return;
    case NavigationAnswer::Complete:
      CompleteNavigation(url);
      return;
    case NavigationAnswer::Error:
      break;
  }
  // NavigateError(pDisp, URL, Frame, StatusCode, Cancel): URL, Frame and
  // StatusCode VT_BYREF|VT_VARIANT referring to a VT_BSTR, a VT_BSTR (the
  // frame's name; none) and a VT_I4; Cancel VT_BYREF|VT_BOOL, which keeps
  // the engine from showing its error page.
  EventArguments arguments;
  arguments.Dispatch(Self());
  arguments.StringRef(url);
  arguments.NullStringRef();
  arguments.LongVariantRef(answer.status);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  arguments.BoolRef(&cancel);
  const Fired fired = Fire("NavigateError", DISPID_NAVIGATEERROR, arguments);
  Record("event", number_)
      .Ascii("name", "NavigateError")
      .Text("url", url)
      .Number("status", answer.status)
      .Flag("cancel", cancel != VARIANT_FALSE)
      .Number("sinks", fired.sinks);
  if (fired.ended || serial != navigation_) return;
  if (cancel != VARIANT_FALSE) {
    busy_ = false;
    readyState_ = READYSTATE_COMPLETE;
    FireSimple("DownloadComplete", DISPID_DOWNLOADCOMPLETE, none);
    return;
  }
  // What the engine fires for its error page the documentation does not
  // say; the stand-in shows it as a completed navigation to the page.
  const std::wstring page = ErrorPage(answer.status, url);
  Record("engine", number_).Ascii("action", "showed its error page").Text("url", page);
  CompleteNavigation(page);
}

// A completed navigation: NavigateComplete2 "after navigation to a link is
// completed", LocationURL the new document's from then on, then
// DownloadComplete (each DownloadBegin has one), then DocumentComplete
// "when a document is completely loaded and initialized". Where
// DownloadComplete falls against DocumentComplete the documentation does
// not say: before it here. NavigateComplete2's and DocumentComplete's URL
// is a VT_BYREF|VT_VARIANT referring to a VT_BSTR.
void Browser::CompleteNavigation(const std::wstring& url) {
  const unsigned serial = navigation_;
  {
    url_ = url;
    EventArguments arguments;
    arguments.Dispatch(Self());
    arguments.StringRef(url);
    readyState_ = READYSTATE_INTERACTIVE;
    if (!FireSimple("NavigateComplete2", DISPID_NAVIGATECOMPLETE2, arguments, url) ||
        serial != navigation_) {
      return;
    }
  }
  {
    // The documented companions of a navigation, which a host may ignore:
    // the Back command's state, the status text and the progress.
    EventArguments back;
    back.Long(CSC_NAVIGATEBACK);
    back.Bool(false);
    if (!FireSimple("CommandStateChange", DISPID_COMMANDSTATECHANGE, back) || serial != navigation_)
      return;
    EventArguments status;
    status.Bstr(L"");
    if (!FireSimple("StatusTextChange", DISPID_STATUSTEXTCHANGE, status) || serial != navigation_)
      return;
    EventArguments progress;
    progress.Long(-1);  // "-1 when progress is complete"
    progress.Long(0);
    if (!FireSimple("ProgressChange", DISPID_PROGRESSCHANGE, progress) || serial != navigation_)
      return;
  }
  busy_ = false;
  readyState_ = READYSTATE_COMPLETE;
  EventArguments none;
  if (!FireSimple("DownloadComplete", DISPID_DOWNLOADCOMPLETE, none) || serial != navigation_) {
    return;
  }
  EventArguments arguments;
  arguments.Dispatch(Self());
  arguments.StringRef(url);
  FireSimple("DocumentComplete", DISPID_DOCUMENTCOMPLETE, arguments, url);
}

// The page's own navigation (a link, a script, a form: with form data a
// POST): the same as the program's Navigate, from inside the page.
void Browser::PageNavigate(const std::wstring& url, const std::string* postData) {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "the page navigates").Text("url", url);
  StartNavigation(url, postData,
                  postData ? L"Content-Type: application/x-www-form-urlencoded\r\n" : L"");
}

// location.reload() is a navigation to the page's own address, with its
// BeforeNavigate2 (unlike the control's Refresh).
void Browser::Reload() {
  Hold hold(*this);
  if (closed_) return;
  Record("engine", number_).Ascii("action", "the page reloads").Text("url", url_);
  StartNavigation(url_, nullptr, L"");
}
