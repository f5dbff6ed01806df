// The control as an OLE object: its life (references, the calls of its own,
// the faults of freeing), its client site, in-place and UI activation as the
// OLE documentation describes them, and its connection point container.

#include <olectl.h>

#include <map>

#include "tests/engine/Browser.h"
#include "tests/engine/Module.h"

namespace {

std::map<int, Browser*>& Instances() {
  static std::map<int, Browser*> instances;
  return instances;
}

int last_number = 0;

std::wstring IidText(REFIID iid) {
  wchar_t text[40] = {};
  StringFromGUID2(iid, text, 40);
  return text;
}

}  // namespace

Browser::Browser() : number_(++last_number), window_(*this), events_(*this, number_) {
  Instances()[number_] = this;
  ObjectMade();
  Record("instance", number_).Ascii("state", "made");
}

Browser::~Browser() {
  window_.Destroy();
  Instances().erase(number_);
  Record("instance", number_).Ascii("state", "freed");
  ObjectGone();
}

Browser* Browser::Find(int number) {
  auto found = Instances().find(number);
  return found == Instances().end() ? nullptr : found->second;
}

Browser* Browser::FromObject(IUnknown* object) {
  if (!object) return nullptr;
  ComPtr<IStandInInstance> mark;
  if (FAILED(object->QueryInterface(__uuidof(IStandInInstance),
                                    reinterpret_cast<void**>(mark.put())))) {
    return nullptr;
  }
  return static_cast<Browser*>(mark.get());
}

// Lifetime --------------------------------------------------------------

STDMETHODIMP Browser::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IOleObject)) {
    *out = static_cast<IOleObject*>(this);
  } else if (iid == __uuidof(IOleWindow) || iid == __uuidof(IOleInPlaceObject)) {
    *out = static_cast<IOleInPlaceObject*>(this);
  } else if (iid == __uuidof(IOleInPlaceActiveObject)) {
    *out = static_cast<IOleInPlaceActiveObject*>(this);
  } else if (iid == __uuidof(IDispatch) || iid == __uuidof(IWebBrowser) ||
             iid == __uuidof(IWebBrowserApp) || iid == __uuidof(IWebBrowser2)) {
    *out = static_cast<IWebBrowser2*>(this);
  } else if (iid == __uuidof(IConnectionPointContainer)) {
    *out = static_cast<IConnectionPointContainer*>(this);
  } else if (iid == __uuidof(IStandInInstance)) {
    *out = static_cast<IStandInInstance*>(this);
  } else {
    *out = nullptr;
    Record("qi", number_).Text("iid", IidText(iid));
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) Browser::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) Browser::Release() {
  const ULONG refs = --refs_;
  if (refs == 0) {
    if (!released_) {
      released_ = true;
      Ended("its last reference released");
    }
    FreeIfUnused();
  }
  return refs;
}

void Browser::FreeIfUnused() {
  if (refs_ == 0 && calls_ == 0 && holds_ == 0) delete this;
}

void Browser::Ended(const char* by) {
  ++endings_;
  if (calls_ > 0) {
    Record("fault", number_)
        .Ascii("fault", "closed inside its own call")
        .Ascii("by", by)
        .Ascii("during", runningCall_);
  }
}

bool Browser::Usable(const char* name) {
  if (!closed_) return true;
  Record("fault", number_).Ascii("fault", "called after close").Ascii("name", name);
  return false;
}

bool Browser::Called(const char* name) {
  Record("call", number_).Ascii("name", name);
  return Usable(name);
}

OwnCall::OwnCall(Browser& browser, const char* name)
    : browser_(browser), name_(name), outer_(browser.runningCall_), endings_(browser.endings_) {
  ++browser_.calls_;
  browser_.runningCall_ = name;
}

OwnCall::~OwnCall() {
  // The real control would now run on in freed memory.
  if (Ended() && browser_.reportedEnding_ != browser_.endings_) {
    browser_.reportedEnding_ = browser_.endings_;
    Record("fault", browser_.number_).Ascii("fault", "used after close").Ascii("during", name_);
  }
  browser_.runningCall_ = outer_;
  --browser_.calls_;
}

bool OwnCall::Ended() const { return browser_.endings_ != endings_; }

// IOleObject --------------------------------------------------------------

// The client site is kept until Close or a null site; the host's
// IDocHostUIHandler is the site's, found by QueryInterface on it, as MSHTML
// finds it ("MSHTML obtains this interface by passing IID_IDocHostUIHandler
// to the QueryInterface method of the host's client site object"), and
// GetHostInfo is asked then, as the engine asks it before it shows a page.
STDMETHODIMP Browser::SetClientSite(IOleClientSite* site) {
  Hold hold(*this);
  Record("call", number_).Ascii("name", "SetClientSite").Flag("site", site != nullptr);
  uiHandler_.reset();
  site_.reset();
  if (!site) return S_OK;
  site_ = ComPtr<IOleClientSite>(site);
  uiHandler_ = site_.As<IDocHostUIHandler>();
  Record("site", number_).Ascii("name", "IDocHostUIHandler").Flag("found", bool(uiHandler_));
  if (uiHandler_) {
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    const Answer asked = Ask("GetHostInfo", [&] { return uiHandler_->GetHostInfo(&info); });
    Record("site", number_).Ascii("name", "host info").Number("flags", info.dwFlags);
    if (asked.ended) return S_OK;
  }
  return S_OK;
}

STDMETHODIMP Browser::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_.get();
  if (*site) (*site)->AddRef();
  return S_OK;
}

STDMETHODIMP Browser::SetHostNames(LPCOLESTR, LPCOLESTR) {
  return Called("SetHostNames") ? S_OK : E_UNEXPECTED;
}

// OLE: Close takes the object from the running state to the loaded one: it
// deactivates it, its window goes, and it lets go of its site (the
// container's SetClientSite(NULL) that follows finds nothing left to let
// go). Its sinks stay until they are unadvised.
STDMETHODIMP Browser::Close(DWORD saveOption) {
  Hold hold(*this);
  Record("call", number_).Ascii("name", "Close").Number("save", saveOption);
  if (closed_) return S_OK;
  closed_ = true;
  Ended("Close");
  DeactivateInPlace();
  uiHandler_.reset();
  site_.reset();
  busy_ = false;
  return S_OK;
}

STDMETHODIMP Browser::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }

STDMETHODIMP Browser::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP Browser::InitFromData(IDataObject*, WINBOOL, DWORD) { return E_NOTIMPL; }

STDMETHODIMP Browser::GetClipboardData(DWORD, IDataObject** data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

// OLE's verbs for an in-place object: INPLACEACTIVATE activates it without
// its user interface; UIACTIVATE, SHOW and PRIMARY activate it with it;
// HIDE hides its window. The window's parent and place come from the site
// (GetWindow, GetWindowContext), as the documentation of in-place
// activation has them.
STDMETHODIMP Browser::DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND,
                             LPCRECT position) {
  Hold hold(*this);
  {
    Record record("call", number_);
    record.Ascii("name", "DoVerb").Number("verb", verb);
    if (position) record.Json("position", JsonRect(*position));
  }
  if (!Usable("DoVerb")) return E_UNEXPECTED;
  switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
      return ActivateInPlace(activeSite);
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_SHOW:
    case OLEIVERB_PRIMARY: {
      const HRESULT result = ActivateInPlace(activeSite);
      return FAILED(result) ? result : ActivateUi();
    }
    case OLEIVERB_HIDE:
      if (window_.Handle()) ShowWindow(window_.Handle(), SW_HIDE);
      return S_OK;
  }
  return OLEOBJ_S_INVALIDVERB;
}

STDMETHODIMP Browser::EnumVerbs(IEnumOLEVERB** verbs) {
  if (verbs) *verbs = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP Browser::Update() { return S_OK; }
STDMETHODIMP Browser::IsUpToDate() { return S_OK; }

STDMETHODIMP Browser::GetUserClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_WebBrowser;
  return S_OK;
}

STDMETHODIMP Browser::GetUserType(DWORD, LPOLESTR* type) {
  if (type) *type = nullptr;
  return OLE_S_USEREG;
}

STDMETHODIMP Browser::SetExtent(DWORD, SIZEL*) { return Called("SetExtent") ? S_OK : E_UNEXPECTED; }

STDMETHODIMP Browser::GetExtent(DWORD, SIZEL* size) {
  if (!size) return E_POINTER;
  size->cx = size->cy = 0;
  return E_NOTIMPL;
}

STDMETHODIMP Browser::Advise(IAdviseSink*, DWORD* connection) {
  if (connection) *connection = 0;
  return E_NOTIMPL;
}

STDMETHODIMP Browser::Unadvise(DWORD) { return E_NOTIMPL; }

STDMETHODIMP Browser::EnumAdvise(IEnumSTATDATA** advise) {
  if (advise) *advise = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP Browser::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
            OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
  return S_OK;
}

STDMETHODIMP Browser::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// In-place activation ----------------------------------------------------

// The documented order: the object asks the in-place site (found on the
// client site) whether it may activate (CanInPlaceActivate), tells it that
// it does (OnInPlaceActivate), gets the parent window (GetWindow) and the
// frame, document window and position (GetWindowContext), and makes and
// shows its own window there.
HRESULT Browser::ActivateInPlace(IOleClientSite* activeSite) {
  if (window_.Handle()) return S_OK;
  IOleClientSite* site = activeSite ? activeSite : site_.get();
  if (!site) return E_UNEXPECTED;
  ComPtr<IOleInPlaceSite> inPlace;
  site->QueryInterface(IID_PPV_ARGS(inPlace.put()));
  Record("site", number_).Ascii("name", "IOleInPlaceSite").Flag("found", bool(inPlace));
  if (!inPlace) return E_NOINTERFACE;

  Answer asked = Ask("CanInPlaceActivate", [&] { return inPlace->CanInPlaceActivate(); });
  if (asked.ended) return E_UNEXPECTED;
  if (asked.result != S_OK) return E_FAIL;
  inPlaceSite_ = std::move(inPlace);
  if (Ask("OnInPlaceActivate", [&] { return inPlaceSite_->OnInPlaceActivate(); }).ended) {
    return E_UNEXPECTED;
  }
  HWND parent = nullptr;
  asked = Ask("GetWindow", [&] { return inPlaceSite_->GetWindow(&parent); });
  if (asked.ended) return E_UNEXPECTED;
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  info.cb = sizeof info;
  ComPtr<IOleInPlaceFrame> frame;
  ComPtr<IOleInPlaceUIWindow> document;
  asked = Ask("GetWindowContext", [&] {
    return inPlaceSite_->GetWindowContext(frame.put(), document.put(), &position, &clip, &info);
  });
  if (asked.ended) return E_UNEXPECTED;
  Record("site", number_)
      .Ascii("name", "window context")
      .Number("parent", reinterpret_cast<UINT_PTR>(parent))
      .Json("position", JsonRect(position))
      .Json("clip", JsonRect(clip));
  frame_ = std::move(frame);
  document_ = std::move(document);
  if (!parent || !window_.Create(parent, position)) return E_FAIL;
  // Recorded here too: a child shown in a hidden parent hears no move.
  WindowPlaced(window_.Handle());
  readyState_ = url_.empty() ? READYSTATE_UNINITIALIZED : READYSTATE_COMPLETE;
  return S_OK;
}

// UI activation: the site hears OnUIActivate, the frame (and the document
// window, when there is one) is given the active object with
// SetActiveObject, the host's handler is asked ShowUI (MSHTML asks it "to
// enable the host to replace MSHTML menus and toolbars"), and the window
// takes the focus.
HRESULT Browser::ActivateUi() {
  if (!window_.Handle() || !inPlaceSite_) return E_UNEXPECTED;
  if (!uiActive_) {
    uiActive_ = true;
    if (Ask("OnUIActivate", [&] { return inPlaceSite_->OnUIActivate(); }).ended) {
      return E_UNEXPECTED;
    }
    IOleInPlaceActiveObject* active = this;
    if (frame_ && Ask("SetActiveObject", [&] {
                    return frame_->SetActiveObject(active, L"RadioEngineStandIn");
                  }).ended) {
      return E_UNEXPECTED;
    }
    if (document_ && Ask("SetActiveObject (document)", [&] {
                       return document_->SetActiveObject(active, L"RadioEngineStandIn");
                     }).ended) {
      return E_UNEXPECTED;
    }
    if (uiHandler_ && Ask("ShowUI", [&] {
                        return uiHandler_->ShowUI(DOCHOSTUITYPE_BROWSE, active, nullptr,
                                                  frame_.get(), document_.get());
                      }).ended) {
      return E_UNEXPECTED;
    }
  }
  // The focus is refused only to a window that is gone or disabled: the
  // key records then show that no key reached the page.
  if (window_.Handle()) SetFocus(window_.Handle());
  return S_OK;
}

// Undone in the reverse order: the handler's HideUI, the frame's active
// object cleared, the site's OnUIDeactivate.
void Browser::DeactivateUi() {
  if (!uiActive_) return;
  uiActive_ = false;
  if (uiHandler_ && Ask("HideUI", [&] { return uiHandler_->HideUI(); }).ended) return;
  if (frame_ && Ask("SetActiveObject (none)", [&] {
                  return frame_->SetActiveObject(nullptr, nullptr);
                }).ended) {
    return;
  }
  if (document_ && Ask("SetActiveObject (document, none)", [&] {
                     return document_->SetActiveObject(nullptr, nullptr);
                   }).ended) {
    return;
  }
  if (inPlaceSite_) Ask("OnUIDeactivate", [&] { return inPlaceSite_->OnUIDeactivate(FALSE); });
}

// InPlaceDeactivate's documented steps: UI deactivation first, then the
// object's window goes and the site hears OnInPlaceDeactivate.
void Browser::DeactivateInPlace() {
  DeactivateUi();
  window_.Destroy();
  if (inPlaceSite_) {
    ComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_);
    Ask("OnInPlaceDeactivate", [&] { return site->OnInPlaceDeactivate(); });
  }
  frame_.reset();
  document_.reset();
}

// IOleWindow, IOleInPlaceObject ---------------------------------------------

STDMETHODIMP Browser::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_.Handle();
  return *window ? S_OK : E_FAIL;
}

STDMETHODIMP Browser::ContextSensitiveHelp(WINBOOL) { return E_NOTIMPL; }

STDMETHODIMP Browser::InPlaceDeactivate() {
  Hold hold(*this);
  Record("call", number_)
      .Ascii("name", "InPlaceDeactivate")
      .Flag("active", window_.Handle() != nullptr);
  if (!window_.Handle() && !inPlaceSite_) return S_OK;
  Ended("InPlaceDeactivate");
  DeactivateInPlace();
  return S_OK;
}

STDMETHODIMP Browser::UIDeactivate() {
  Hold hold(*this);
  if (!Called("UIDeactivate")) return E_UNEXPECTED;
  DeactivateUi();
  return S_OK;
}

STDMETHODIMP Browser::SetObjectRects(LPCRECT position, LPCRECT clip) {
  if (!position) return E_POINTER;
  {
    Record record("call", number_);
    record.Ascii("name", "SetObjectRects").Json("position", JsonRect(*position));
    if (clip) record.Json("clip", JsonRect(*clip));
  }
  if (!Usable("SetObjectRects")) return E_UNEXPECTED;
  window_.Place(*position);
  return S_OK;
}

STDMETHODIMP Browser::ReactivateAndUndo() { return E_NOTIMPL; }

// IOleInPlaceActiveObject (TranslateAccelerator: BrowserKeys.cpp) ----------

STDMETHODIMP Browser::OnFrameWindowActivate(WINBOOL activate) {
  Record("call", number_).Ascii("name", "OnFrameWindowActivate").Flag("activate", activate);
  return Usable("OnFrameWindowActivate") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::OnDocWindowActivate(WINBOOL activate) {
  Record("call", number_).Ascii("name", "OnDocWindowActivate").Flag("activate", activate);
  return Usable("OnDocWindowActivate") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) {
  return Called("ResizeBorder") ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP Browser::EnableModeless(WINBOOL enable) {
  Record("call", number_).Ascii("name", "EnableModeless").Flag("enable", enable);
  return Usable("EnableModeless") ? S_OK : E_UNEXPECTED;
}

// IConnectionPointContainer ------------------------------------------------

STDMETHODIMP Browser::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP Browser::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  Record("call", number_).Ascii("name", "FindConnectionPoint").Text("iid", IidText(iid));
  if (iid != DIID_DWebBrowserEvents2) {
    *point = nullptr;
    return CONNECT_E_NOCONNECTION;
  }
  *point = &events_;
  events_.AddRef();
  return S_OK;
}

// Its window -------------------------------------------------------------

void Browser::WindowPlaced(HWND window) {
  RECT client{}, rect{};
  GetClientRect(window, &client);
  GetWindowRect(window, &rect);
  Record("window", number_)
      .Number("hwnd", reinterpret_cast<UINT_PTR>(window))
      .Number("parent", reinterpret_cast<UINT_PTR>(GetParent(window)))
      .Number("top", reinterpret_cast<UINT_PTR>(GetAncestor(window, GA_ROOT)))
      .Json("client",
            "[" + std::to_string(client.right) + ", " + std::to_string(client.bottom) + "]")
      .Json("rect", JsonRect(rect))
      .Flag("visible", IsWindowVisible(window) != FALSE);
}

void Browser::RecordSight(const char* event) {
  HWND window = window_.Handle();
  RECT client{};
  if (window) GetClientRect(window, &client);
  Record("sight", number_)
      .Ascii("after", event)
      .Flag("shown", window && IsWindowVisible(GetAncestor(window, GA_ROOT)) != FALSE)
      .Json("client",
            "[" + std::to_string(client.right) + ", " + std::to_string(client.bottom) + "]");
}

// The host's parent window went before the host deactivated the control:
// the window is gone with it.
void Browser::WindowDestroyed() {
  Record("window", number_).Flag("destroyed", true).Ascii("by", "its parent");
  uiActive_ = false;
  Ended("its window destroyed");
}

HWND Browser::DialogOwner() const {
  if (window_.Handle()) return GetAncestor(window_.Handle(), GA_ROOT);
  return nullptr;
}
