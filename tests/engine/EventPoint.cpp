/*
 * Implements the control's IConnectionPoint for DWebBrowserEvents2. Advise stores each sink's
 * IDispatch under a fresh cookie, Unadvise removes it by cookie, and Fire invokes the stored sinks
 * with one event's DISPPARAMS. Reference counting is forwarded to the owning container, and the
 * outcome of every Advise and Unadvise is recorded with the instance's number.
 */
#include "tests/engine/EventPoint.h"

#include <exdisp.h>
#include <olectl.h>

#include "tests/engine/Record.h"

STDMETHODIMP EventPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IConnectionPoint)) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP EventPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_DWebBrowserEvents2;
  return S_OK;
}

STDMETHODIMP EventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = &owner_;
  owner_.AddRef();
  return S_OK;
}

// The sink is asked for the event interface itself first and for IDispatch
// after, as connection points do: a sink may answer either.
STDMETHODIMP EventPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  ComPtr<IDispatch> dispatch;
  const char* as = "DWebBrowserEvents2";
  if (FAILED(sink->QueryInterface(DIID_DWebBrowserEvents2,
                                  reinterpret_cast<void**>(dispatch.put())))) {
    as = "IDispatch";
    // A sink that answers neither interface ends with an empty dispatch and is refused below.
    if (FAILED(sink->QueryInterface(IID_PPV_ARGS(dispatch.put())))) dispatch.reset();
  }
  if (!dispatch) {
    Record("call")
        .Number("i", number_)
        .Ascii("name", "Advise")
        .Result("hr", CONNECT_E_CANNOTCONNECT);
    return CONNECT_E_CANNOTCONNECT;
  }
  *cookie = nextCookie_++;
  sinks_.push_back({*cookie, std::move(dispatch)});
  Record("call")
      .Number("i", number_)
      .Ascii("name", "Advise")
      .Ascii("as", as)
      .Number("cookie", *cookie);
  return S_OK;
}

STDMETHODIMP EventPoint::Unadvise(DWORD cookie) {
  for (auto sink = sinks_.begin(); sink != sinks_.end(); ++sink) {
    if (sink->cookie == cookie) {
      // Erased before it is released: its release may call back in.
      ComPtr<IDispatch> leaving = std::move(sink->dispatch);
      sinks_.erase(sink);
      Record("call").Number("i", number_).Ascii("name", "Unadvise").Number("cookie", cookie);
      return S_OK;
    }
  }
  Record("call")
      .Number("i", number_)
      .Ascii("name", "Unadvise")
      .Number("cookie", cookie)
      .Result("hr", CONNECT_E_NOCONNECTION);
  return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EventPoint::EnumConnections(IEnumConnections** connections) {
  // The out pointer is cleared before the call is refused, so a caller never keeps a stale value.
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

int EventPoint::Fire(DISPID id, DISPPARAMS* params) {
  std::vector<ComPtr<IDispatch>> now;
  // The loop runs over a copy because a sink that advises or unadvises during Invoke changes
  // sinks_, which would invalidate iterators into it.
  for (const Sink& sink : sinks_) now.emplace_back(sink.dispatch.get());
  for (const ComPtr<IDispatch>& sink : now) {
    // What a sink answers is not the event's outcome: that is what it left
    // in the by-reference arguments.
    sink->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, params, nullptr, nullptr,
                 nullptr);
  }
  return static_cast<int>(now.size());
}
