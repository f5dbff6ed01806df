#include "ui/browser/BrowserHost.h"

#include <docobj.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <ocidl.h>

#include "ui/browser/EngineUi.h"
#include "ui/win/Scoped.h"

// The container side of the control: client site, in-place site, frame,
// UI handler, command target and event sink in one object. It knows only the
// host window and the events' listener, never the BrowserHost, because the
// control may keep its reference a little past the host's teardown; once
// detached, it answers as a site whose window is gone and passes no event on.
class BrowserHost::Site final : public IOleClientSite,
                                public IOleInPlaceSite,
                                public IOleInPlaceFrame,
                                public IDocHostUIHandler,
                                public IOleCommandTarget,
                                public IDispatch {
 public:
  Site(HWND host, BrowserEvents* events) : host_(host), events_(events) {}
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  void Detach() {
    host_ = nullptr;
    events_ = nullptr;
  }
  void StopEvents() { events_ = nullptr; }
  void SetExternal(IDispatch* external) { external_ = ComPtr<IDispatch>(external); }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IOleClientSite)) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (iid == __uuidof(IOleWindow) || iid == __uuidof(IOleInPlaceSite)) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == __uuidof(IOleInPlaceUIWindow) || iid == __uuidof(IOleInPlaceFrame)) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == __uuidof(IDocHostUIHandler)) {
      *out = static_cast<IDocHostUIHandler*>(this);
    } else if (iid == __uuidof(IOleCommandTarget)) {
      *out = static_cast<IOleCommandTarget*>(this);
    } else if (iid == __uuidof(IDispatch) || iid == DIID_DWebBrowserEvents2) {
      *out = static_cast<IDispatch*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG refs = --refs_;
    if (refs == 0) delete this;
    return refs;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** container) override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(WINBOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for both the in-place site and the frame.
  STDMETHODIMP GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = host_;
    return host_ ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return host_ ? S_OK : S_FALSE; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = nullptr;
    *document = nullptr;  // no separate document window: the frame is all there is
    if (!host_ || !GetClientRect(host_, position)) return E_FAIL;
    *clip = *position;
    info->fMDIApp = FALSE;
    info->hwndFrame = host_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    *frame = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(WINBOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  // The host decides the control's size (Resize); the control does not.
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow, IOleInPlaceFrame: no toolbars, menus or status bar.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(WINBOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler: the flat, borderless look and the page's scale, and
  // which of the engine's menus and shortcuts a client keeps (EngineUi.h);
  // the rest is the control's default behaviour.
  STDMETHODIMP ShowContextMenu(DWORD kind, POINT*, IUnknown*, IDispatch*) override {
    // S_OK: the host has handled it, and nothing shows.
    return ShowsEngineMenu(kind) ? S_FALSE : S_OK;
  }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
    if (!info) return E_POINTER;
    // DPI_AWARE: on a screen above 96 DPI the page zooms as a whole with the
    // screen's scale, as the host's frame does. Without it the control keeps
    // its oldest high-DPI behaviour, in which text grows with the system font
    // and pictures stay at their pixel size.
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DPI_AWARE;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
  }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return S_FALSE;
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(WINBOOL) override { return S_OK; }
  STDMETHODIMP OnFrameWindowActivate(WINBOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG msg, const GUID*, DWORD) override {
    const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    // S_OK: taken by the host, so the engine does nothing with it.
    return msg && IsBrowserShortcut(*msg, control, alt) ? S_OK : S_FALSE;
  }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
    if (key) *key = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** target) override {
    if (target) *target = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetExternal(IDispatch** external) override {
    if (!external) return E_POINTER;
    *external = external_.get();
    if (!*external) return S_FALSE;  // the page's window.external is null
    (*external)->AddRef();
    return S_OK;
  }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override {
    if (translated) *translated = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** result) override {
    if (result) *result = nullptr;
    return S_FALSE;
  }

  // IOleCommandTarget: the engine's commands to its host (EngineUi.h).
  STDMETHODIMP QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*) override {
    if (!commands) return E_POINTER;
    for (ULONG i = 0; i < count; ++i) {
      commands[i].cmdf =
          TakesEngineCommand(group, commands[i].cmdID) ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
    }
    return S_OK;
  }
  STDMETHODIMP Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* out) override {
    return AnswerEngineCommand(group, command, out);
  }

  // IDispatch, as the control's DWebBrowserEvents2 sink: the control calls
  // Invoke by number and needs no type information.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    if (events_) InvokeBrowserEvent(*events_, id, params);
    return S_OK;
  }

 private:
  ~Site() = default;

  ULONG refs_ = 1;
  HWND host_;
  BrowserEvents* events_;
  ComPtr<IDispatch> external_;
};

VARIANT EmptyParam() {
  VARIANT omitted;
  VariantInit(&omitted);
  omitted.vt = VT_ERROR;
  omitted.scode = DISP_E_PARAMNOTFOUND;
  return omitted;
}

BrowserHost::BrowserHost() = default;

BrowserHost::~BrowserHost() { Destroy(); }

HRESULT BrowserHost::Create(HWND host, BrowserEvents* events) {
  if (object_) return E_UNEXPECTED;
  if (!IsWindow(host)) return E_INVALIDARG;
  site_.Attach(new Site(host, events));
  site_->SetExternal(external_.get());
  HRESULT result = Activate(host, events != nullptr);
  if (FAILED(result)) Destroy();
  return result;
}

HRESULT BrowserHost::Activate(HWND host, bool listen) {
  HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(object_.put()));
  if (FAILED(result)) return result;
  result = object_->SetClientSite(site_.get());
  if (FAILED(result)) return result;
  // Connected before anything can navigate, so that no event is missed. A
  // control without the connection point still shows pages: its host only
  // hears nothing of them.
  if (listen) {
    if (auto container = object_.As<IConnectionPointContainer>()) {
      if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, events_.put())) &&
          FAILED(events_->Advise(static_cast<IDispatch*>(site_.get()), &cookie_))) {
        events_.reset();
      }
    }
  }
  RECT area{};
  if (!GetClientRect(host, &area)) return HRESULT_FROM_WIN32(GetLastError());
  result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, host, &area);
  if (FAILED(result)) return result;
  inPlace_ = object_.As<IOleInPlaceObject>();
  browser_ = object_.As<IWebBrowser2>();
  if (!inPlace_ || !browser_) return E_NOINTERFACE;
  // Without an active object only the keyboard shortcuts are lost.
  active_ = object_.As<IOleInPlaceActiveObject>();
  // A file dropped on the page would take the control away from it to the
  // file, with no way back. A control that refuses still shows the page:
  // its result does not stop the control from being made.
  browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  // The control is not set Silent: that would hide every dialog of the
  // engine (a proxy's or a site's sign-in, a certificate warning), not only
  // script errors, which the site's command target takes instead.
  return S_OK;
}

// Taking the control down: one that refuses a step of it is let go all the
// same, so the steps' results are not looked at.
void BrowserHost::Destroy() {
  if (events_) events_->Unadvise(cookie_);
  events_.reset();
  if (inPlace_) inPlace_->InPlaceDeactivate();
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  if (site_) {
    site_->Detach();
    // What the page was given is let go with the page.
    site_->SetExternal(nullptr);
  }
  active_.reset();
  browser_.reset();
  inPlace_.reset();
  object_.reset();
  site_.reset();
}

void BrowserHost::SetExternal(IDispatch* external) {
  external_ = ComPtr<IDispatch>(external);
  if (site_) site_->SetExternal(external);
}

void BrowserHost::StopListening() {
  if (site_) site_->StopEvents();
}

void BrowserHost::Resize(int width, int height) {
  if (!inPlace_) return;
  RECT area{0, 0, width, height};
  // Refused, the control keeps its old size until the next resize.
  inPlace_->SetObjectRects(&area, &area);
}

HRESULT BrowserHost::Navigate(const wchar_t* url, VARIANT* flags, VARIANT* targetFrameName,
                              VARIANT* postData, VARIANT* headers) {
  if (!browser_) return E_UNEXPECTED;
  if (!url) return E_POINTER;
  UniqueBstr text(SysAllocString(url));
  if (!text) return E_OUTOFMEMORY;
  VARIANT omitted = EmptyParam();
  auto argument = [&omitted](VARIANT* given) { return given ? given : &omitted; };
  return browser_->Navigate(text.get(), argument(flags), argument(targetFrameName),
                            argument(postData), argument(headers));
}

bool BrowserHost::IsControl(IDispatch* dispatch) const {
  if (!dispatch || !object_) return false;
  // COM identity: the same object gives the same IUnknown, whichever
  // interface it was reached through. (A refused query leaves its pointer
  // empty, which is never the control.)
  ComPtr<IUnknown> given, control;
  dispatch->QueryInterface(IID_PPV_ARGS(given.put()));
  object_->QueryInterface(IID_PPV_ARGS(control.put()));
  return given && given.get() == control.get();
}

bool BrowserHost::TranslateAccelerator(MSG* msg) {
  if (!msg || !active_ || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  return active_->TranslateAccelerator(msg) == S_OK;
}
