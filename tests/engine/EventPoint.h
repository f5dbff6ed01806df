#pragma once
// The control's one connection point, for DWebBrowserEvents2: any number of
// sinks, each called in the order it was advised. It is part of the control
// object (its references are the control's), as a connection point may not
// outlive the object whose events it delivers.

#include <windows.h>
#include <ocidl.h>

#include <vector>

#include "ui/win/ComPtr.h"

class EventPoint final : public IConnectionPoint {
 public:
  // `owner`: the control, which counts this part's references; `number`:
  // the instance's number, for the records.
  EventPoint(IConnectionPointContainer& owner, int number) : owner_(owner), number_(number) {}
  EventPoint(const EventPoint&) = delete;
  EventPoint& operator=(const EventPoint&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }

  // IConnectionPoint
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

  // Calls every sink advised now with the event `id`; how many there were.
  // A sink that unadvises (or advises another) during the call changes the
  // next event's sinks, not this one's.
  int Fire(DISPID id, DISPPARAMS* params);
  // Lets every sink go (the control closes).
  void Clear() { sinks_.clear(); }

 private:
  struct Sink {
    DWORD cookie;
    ComPtr<IDispatch> dispatch;
  };

  IConnectionPointContainer& owner_;
  int number_;
  DWORD nextCookie_ = 1;
  std::vector<Sink> sinks_;
};
