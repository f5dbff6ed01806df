// The control as the IWebBrowser2 automation object: every method in the
// order of exdisp.h. Each call is recorded; the ones a host of the control
// uses do what their documentation says, the ones that belong to Internet
// Explorer's own window (its bars, its theater mode, Quit) answer as a
// control without that window does.

#include <exdispid.h>

#include "tests/engine/Browser.h"
#include "tests/engine/NoTypeInfo.h"
#include "tests/engine/EventArguments.h"
#include "tests/engine/Play.h"
#include "tests/engine/Text.h"

namespace {

VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

HRESULT GiveText(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A VARIANT's text: a BSTR, given directly or by reference.
std::wstring VariantText(const VARIANT* value) {
  if (!value) return {};
  if (value->vt == VT_BSTR) return BstrText(value->bstrVal);
  if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal) return BstrText(*value->pbstrVal);
  if (value->vt == (VT_BYREF | VT_VARIANT)) return VariantText(value->pvarVal);
  return {};
}

// Navigate's PostData: a VT_ARRAY|VT_UI1, given directly or by reference;
// anything else is no form data.
bool PostBytes(const VARIANT* value, std::string* bytes) {
  if (!value) return false;
  if (value->vt == (VT_BYREF | VT_VARIANT)) return PostBytes(value->pvarVal, bytes);
  SAFEARRAY* array = nullptr;
  if (value->vt == (VT_ARRAY | VT_UI1)) array = value->parray;
  if (value->vt == (VT_BYREF | VT_ARRAY | VT_UI1) && value->pparray) array = *value->pparray;
  if (!array) return false;
  LONG last = -1;
  void* data = nullptr;
  if (FAILED(SafeArrayGetUBound(array, 1, &last)) || FAILED(SafeArrayAccessData(array, &data))) {
    return false;
  }
  bytes->assign(static_cast<const char*>(data), static_cast<size_t>(last + 1));
  SafeArrayUnaccessData(array);
  return true;
}

}  // namespace

// IDispatch: the host reaches the control through its vtable; late binding
// by name is recorded and answered as a member it does not know.
STDMETHODIMP Browser::GetTypeInfoCount(UINT* count) { return NoTypeInfoCount(count); }

STDMETHODIMP Browser::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return NoTypeInfo(info); }

STDMETHODIMP Browser::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  Record("call", number_)
      .Ascii("name", "GetIDsOfNames")
      .Text("member", count && names ? names[0] : L"");
  return UnknownNames(count, ids);
}

STDMETHODIMP Browser::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                             UINT*) {
  Record("call", number_).Ascii("name", "Invoke").Number("dispid", id);
  return DISP_E_MEMBERNOTFOUND;
}

// IWebBrowser ----------------------------------------------------------------

STDMETHODIMP Browser::GoBack() { return Called("GoBack") ? E_FAIL : E_UNEXPECTED; }
STDMETHODIMP Browser::GoForward() { return Called("GoForward") ? E_FAIL : E_UNEXPECTED; }
STDMETHODIMP Browser::GoHome() { return Called("GoHome") ? E_NOTIMPL : E_UNEXPECTED; }
STDMETHODIMP Browser::GoSearch() { return Called("GoSearch") ? E_NOTIMPL : E_UNEXPECTED; }

STDMETHODIMP Browser::Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrameName,
                               VARIANT* postData, VARIANT* headers) {
  Hold hold(*this);
  std::string bytes;
  const bool post = PostBytes(postData, &bytes);
  {
    Record record("call", number_);
    record.Ascii("name", "Navigate").Text("url", BstrText(url));
    if (flags && flags->vt != VT_ERROR && flags->vt != VT_EMPTY) {
      record.Number("flags_vt", flags->vt);
    }
    if (!VariantText(targetFrameName).empty()) record.Text("target", VariantText(targetFrameName));
    if (post) record.Text("post", Wide(bytes));
  }
  if (!Usable("Navigate")) return E_UNEXPECTED;
  if (!url) return E_INVALIDARG;
  return StartNavigation(BstrText(url), post ? &bytes : nullptr, VariantText(headers));
}

STDMETHODIMP Browser::Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName,
                                VARIANT* postData, VARIANT* headers) {
  Hold hold(*this);
  std::string bytes;
  const bool post = PostBytes(postData, &bytes);
  const std::wstring address = VariantText(url);
  {
    Record record("call", number_);
    record.Ascii("name", "Navigate2").Text("url", address);
    if (flags && flags->vt != VT_ERROR && flags->vt != VT_EMPTY) {
      record.Number("flags_vt", flags->vt);
    }
    if (!VariantText(targetFrameName).empty()) record.Text("target", VariantText(targetFrameName));
    if (post) record.Text("post", Wide(bytes));
  }
  if (!Usable("Navigate2")) return E_UNEXPECTED;
  if (address.empty()) return E_INVALIDARG;
  return StartNavigation(address, post ? &bytes : nullptr, VariantText(headers));
}

// Refresh: the control's documented quirk, that a refresh fires no
// BeforeNavigate2 (nor NavigateComplete2 or DocumentComplete, which belong
// to a navigation): the page reloads with DownloadBegin and
// DownloadComplete only, which "always" follow a navigation's start.
STDMETHODIMP Browser::Refresh() {
  Hold hold(*this);
  if (!Called("Refresh")) return E_UNEXPECTED;
  Record("engine", number_).Ascii("action", "refreshed the page").Text("url", url_);
  EventArguments none;
  FireSimple("DownloadBegin", DISPID_DOWNLOADBEGIN, none);
  FireSimple("DownloadComplete", DISPID_DOWNLOADCOMPLETE, none);
  return S_OK;
}

STDMETHODIMP Browser::Refresh2(VARIANT*) { return Refresh(); }

// Stop: what a stopped navigation fires the documentation does not say,
// beyond DownloadComplete's "fires when a navigation operation finishes, is
// halted, or fails": a navigation under way ends with DownloadComplete, and
// nothing else follows.
STDMETHODIMP Browser::Stop() {
  Hold hold(*this);
  Record("call", number_).Ascii("name", "Stop").Flag("busy", busy_);
  if (!Usable("Stop")) return E_UNEXPECTED;
  if (!busy_) return S_OK;
  ++navigation_;  // the answer on its way is dropped
  busy_ = false;
  readyState_ = READYSTATE_COMPLETE;
  Record("engine", number_).Ascii("action", "stopped the navigation");
  EventArguments none;
  FireSimple("DownloadComplete", DISPID_DOWNLOADCOMPLETE, none);
  return S_OK;
}

// The automation object of the control is the control itself.
STDMETHODIMP Browser::get_Application(IDispatch** application) {
  if (!application) return E_POINTER;
  Called("get_Application");
  *application = Self();
  AddRef();
  return S_OK;
}

STDMETHODIMP Browser::get_Parent(IDispatch** parent) {
  if (parent) *parent = nullptr;
  Called("get_Parent");
  return E_NOTIMPL;
}

STDMETHODIMP Browser::get_Container(IDispatch** container) {
  if (container) *container = nullptr;
  Called("get_Container");
  return E_NOTIMPL;
}

// No page is parsed here: there is no document object to give.
STDMETHODIMP Browser::get_Document(IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  Called("get_Document");
  return S_FALSE;
}

STDMETHODIMP Browser::get_TopLevelContainer(VARIANT_BOOL* topLevel) {
  if (!topLevel) return E_POINTER;
  Called("get_TopLevelContainer");
  *topLevel = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP Browser::get_Type(BSTR* type) {
  Called("get_Type");
  return GiveText(L"HTML Document", type);
}

// Left, Top, Width, Height: the control's place in its container, which the
// container sets with SetObjectRects.
STDMETHODIMP Browser::get_Left(LONG* left) {
  if (!left) return E_POINTER;
  Called("get_Left");
  RECT rect{};
  if (window_.Handle()) GetWindowRect(window_.Handle(), &rect);
  *left = rect.left;
  return S_OK;
}

STDMETHODIMP Browser::put_Left(LONG left) {
  Record("call", number_).Ascii("name", "put_Left").Number("value", left);
  return Usable("put_Left") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_Top(LONG* top) {
  if (!top) return E_POINTER;
  Called("get_Top");
  RECT rect{};
  if (window_.Handle()) GetWindowRect(window_.Handle(), &rect);
  *top = rect.top;
  return S_OK;
}

STDMETHODIMP Browser::put_Top(LONG top) {
  Record("call", number_).Ascii("name", "put_Top").Number("value", top);
  return Usable("put_Top") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_Width(LONG* width) {
  if (!width) return E_POINTER;
  Called("get_Width");
  RECT client{};
  if (window_.Handle()) GetClientRect(window_.Handle(), &client);
  *width = client.right;
  return S_OK;
}

STDMETHODIMP Browser::put_Width(LONG width) {
  Record("call", number_).Ascii("name", "put_Width").Number("value", width);
  return Usable("put_Width") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_Height(LONG* height) {
  if (!height) return E_POINTER;
  Called("get_Height");
  RECT client{};
  if (window_.Handle()) GetClientRect(window_.Handle(), &client);
  *height = client.bottom;
  return S_OK;
}

STDMETHODIMP Browser::put_Height(LONG height) {
  Record("call", number_).Ascii("name", "put_Height").Number("value", height);
  return Usable("put_Height") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_LocationName(BSTR* name) {
  Called("get_LocationName");
  return GiveText(title_.empty() ? url_ : title_, name);
}

// The URL of the document shown now: set when a navigation completes
// (NavigateComplete2), not when it starts.
STDMETHODIMP Browser::get_LocationURL(BSTR* url) {
  Called("get_LocationURL");
  return GiveText(url_, url);
}

STDMETHODIMP Browser::get_Busy(VARIANT_BOOL* busy) {
  if (!busy) return E_POINTER;
  Called("get_Busy");
  *busy = Bool(busy_);
  return S_OK;
}

// IWebBrowserApp: Internet Explorer's own window; a control has none. ------

STDMETHODIMP Browser::Quit() { return Called("Quit") ? E_FAIL : E_UNEXPECTED; }

STDMETHODIMP Browser::ClientToWindow(int*, int*) {
  return Called("ClientToWindow") ? E_NOTIMPL : E_UNEXPECTED;
}

STDMETHODIMP Browser::PutProperty(BSTR property, VARIANT) {
  Record("call", number_).Ascii("name", "PutProperty").Text("property", BstrText(property));
  return Usable("PutProperty") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::GetProperty(BSTR property, VARIANT* value) {
  if (!value) return E_POINTER;
  Record("call", number_).Ascii("name", "GetProperty").Text("property", BstrText(property));
  VariantInit(value);
  return S_OK;
}

STDMETHODIMP Browser::get_Name(BSTR* name) {
  Called("get_Name");
  return GiveText(L"Microsoft Web Browser Control", name);
}

// "Gets the handle of the Internet Explorer main window": a control hosted
// in another program's window has no such window.
STDMETHODIMP Browser::get_HWND(SHANDLE_PTR* window) {
  if (!window) return E_POINTER;
  Called("get_HWND");
  *window = 0;
  return E_FAIL;
}

STDMETHODIMP Browser::get_FullName(BSTR* name) {
  if (name) *name = nullptr;
  Called("get_FullName");
  return E_NOTIMPL;
}

STDMETHODIMP Browser::get_Path(BSTR* path) {
  if (path) *path = nullptr;
  Called("get_Path");
  return E_NOTIMPL;
}

STDMETHODIMP Browser::get_Visible(VARIANT_BOOL* visible) {
  if (!visible) return E_POINTER;
  Called("get_Visible");
  *visible = Bool(visible_);
  return S_OK;
}

// Visible: the documented OnVisible tells the host of a change.
STDMETHODIMP Browser::put_Visible(VARIANT_BOOL visible) {
  Hold hold(*this);
  Record("call", number_).Ascii("name", "put_Visible").Flag("value", visible != VARIANT_FALSE);
  if (!Usable("put_Visible")) return E_UNEXPECTED;
  visible_ = visible != VARIANT_FALSE;
  EventArguments arguments;
  arguments.Bool(visible_);
  FireSimple("OnVisible", DISPID_ONVISIBLE, arguments);
  return S_OK;
}

STDMETHODIMP Browser::get_StatusBar(VARIANT_BOOL* shown) {
  if (!shown) return E_POINTER;
  Called("get_StatusBar");
  *shown = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::put_StatusBar(VARIANT_BOOL) {
  return Called("put_StatusBar") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_StatusText(BSTR* text) {
  Called("get_StatusText");
  return GiveText(L"", text);
}

STDMETHODIMP Browser::put_StatusText(BSTR) {
  return Called("put_StatusText") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_ToolBar(int* shown) {
  if (!shown) return E_POINTER;
  Called("get_ToolBar");
  *shown = 0;
  return S_OK;
}

STDMETHODIMP Browser::put_ToolBar(int) { return Called("put_ToolBar") ? S_OK : E_UNEXPECTED; }

STDMETHODIMP Browser::get_MenuBar(VARIANT_BOOL* shown) {
  if (!shown) return E_POINTER;
  Called("get_MenuBar");
  *shown = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::put_MenuBar(VARIANT_BOOL) {
  return Called("put_MenuBar") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_FullScreen(VARIANT_BOOL* full) {
  if (!full) return E_POINTER;
  Called("get_FullScreen");
  *full = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::put_FullScreen(VARIANT_BOOL) {
  return Called("put_FullScreen") ? S_OK : E_UNEXPECTED;
}

// IWebBrowser2 ---------------------------------------------------------------

STDMETHODIMP Browser::QueryStatusWB(OLECMDID command, OLECMDF* status) {
  if (!status) return E_POINTER;
  Record("call", number_).Ascii("name", "QueryStatusWB").Number("command", command);
  *status = OLECMDF_SUPPORTED;
  return S_OK;
}

STDMETHODIMP Browser::ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT*, VARIANT*) {
  Record("call", number_)
      .Ascii("name", "ExecWB")
      .Number("command", command)
      .Number("option", option);
  return Usable("ExecWB") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) {
  return Called("ShowBrowserBar") ? E_NOTIMPL : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_ReadyState(READYSTATE* state) {
  if (!state) return E_POINTER;
  Called("get_ReadyState");
  *state = readyState_;
  return S_OK;
}

STDMETHODIMP Browser::get_Offline(VARIANT_BOOL* offline) {
  if (!offline) return E_POINTER;
  Called("get_Offline");
  *offline = Bool(offline_);
  return S_OK;
}

STDMETHODIMP Browser::put_Offline(VARIANT_BOOL offline) {
  Record("call", number_).Ascii("name", "put_Offline").Flag("value", offline != VARIANT_FALSE);
  if (!Usable("put_Offline")) return E_UNEXPECTED;
  offline_ = offline != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::get_Silent(VARIANT_BOOL* silent) {
  if (!silent) return E_POINTER;
  Called("get_Silent");
  *silent = Bool(silent_);
  return S_OK;
}

// Silent: "The WebBrowser object delegates this method to the top-level
// frame. If no frame exists, it returns E_FAIL." With `silentfails` played,
// the control has no frame until it is in-place active, and answers so.
STDMETHODIMP Browser::put_Silent(VARIANT_BOOL silent) {
  Record record("call", number_);
  record.Ascii("name", "put_Silent").Flag("value", silent != VARIANT_FALSE);
  if (!Usable("put_Silent")) return E_UNEXPECTED;
  if (SilentFailsBeforeActive() && !window_.Handle()) {
    record.Result("hr", E_FAIL);
    return E_FAIL;
  }
  silent_ = silent != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::get_RegisterAsBrowser(VARIANT_BOOL* registered) {
  if (!registered) return E_POINTER;
  Called("get_RegisterAsBrowser");
  *registered = Bool(registerAsBrowser_);
  return S_OK;
}

STDMETHODIMP Browser::put_RegisterAsBrowser(VARIANT_BOOL registered) {
  Record("call", number_)
      .Ascii("name", "put_RegisterAsBrowser")
      .Flag("value", registered != VARIANT_FALSE);
  if (!Usable("put_RegisterAsBrowser")) return E_UNEXPECTED;
  registerAsBrowser_ = registered != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::get_RegisterAsDropTarget(VARIANT_BOOL* registered) {
  if (!registered) return E_POINTER;
  Called("get_RegisterAsDropTarget");
  *registered = Bool(registerAsDropTarget_);
  return S_OK;
}

STDMETHODIMP Browser::put_RegisterAsDropTarget(VARIANT_BOOL registered) {
  Record("call", number_)
      .Ascii("name", "put_RegisterAsDropTarget")
      .Flag("value", registered != VARIANT_FALSE);
  if (!Usable("put_RegisterAsDropTarget")) return E_UNEXPECTED;
  registerAsDropTarget_ = registered != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::get_TheaterMode(VARIANT_BOOL* theater) {
  if (!theater) return E_POINTER;
  Called("get_TheaterMode");
  *theater = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::put_TheaterMode(VARIANT_BOOL) {
  return Called("put_TheaterMode") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_AddressBar(VARIANT_BOOL* shown) {
  if (!shown) return E_POINTER;
  Called("get_AddressBar");
  *shown = VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP Browser::put_AddressBar(VARIANT_BOOL) {
  return Called("put_AddressBar") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::get_Resizable(VARIANT_BOOL* resizable) {
  if (!resizable) return E_POINTER;
  Called("get_Resizable");
  *resizable = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP Browser::put_Resizable(VARIANT_BOOL) {
  return Called("put_Resizable") ? S_OK : E_UNEXPECTED;
}
