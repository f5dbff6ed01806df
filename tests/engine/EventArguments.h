#pragma once
// The arguments of one DWebBrowserEvents2 call, laid out as the control lays
// them out: added in the order the event declares them, handed to Invoke
// last first (IDispatch's order), the by-reference ones pointing into
// variants this object keeps for as long as the call runs.

#include <windows.h>
#include <oaidl.h>

#include <deque>
#include <string_view>
#include <vector>

#include "ui/win/Scoped.h"

class EventArguments {
 public:
  EventArguments() = default;
  EventArguments(const EventArguments&) = delete;
  EventArguments& operator=(const EventArguments&) = delete;

  void Dispatch(IDispatch* value);  // VT_DISPATCH, borrowed for the call
  void Bool(bool value);            // VT_BOOL
  void Long(long value);            // VT_I4
  void UnsignedLong(ULONG value);   // VT_UI4
  void Bstr(std::wstring_view text);
  // VT_BYREF|VT_VARIANT: the variant it refers to, for the caller to fill.
  VARIANT& VariantRef();
  // VT_BYREF|VT_VARIANT referring to a VT_BSTR of `text`; to a null VT_BSTR
  // for NullStringRef (no text, as a frame without a name).
  void StringRef(std::wstring_view text);
  void NullStringRef();
  // VT_BYREF|VT_VARIANT referring to a VT_I4.
  void LongVariantRef(long value);
  // A variant kept for the call that the caller fills and refers to itself.
  VARIANT& Kept();
  // A BSTR kept for the call.
  BSTR KeptBstr(std::wstring_view text);
  // A VT_ARRAY|VT_UI1 of `bytes`, kept for the call.
  SAFEARRAY* KeptBytes(std::string_view bytes);
  void BoolRef(VARIANT_BOOL* target);    // VT_BYREF|VT_BOOL
  void DispatchRef(IDispatch** target);  // VT_BYREF|VT_DISPATCH
  void LongRef(long* target);            // VT_BYREF|VT_I4

  // What Invoke takes; valid while this object lives and nothing is added.
  DISPPARAMS* Params();

 private:
  VARIANT& Add(VARTYPE type);

  std::vector<VARIANT> declared_;
  std::vector<VARIANT> reversed_;
  std::deque<VARIANT> kept_;  // a deque: what is kept stays where it is
  std::vector<UniqueBstr> bstrs_;
  std::vector<UniqueHandle<SAFEARRAY*, SafeArrayDestroy>> arrays_;
  DISPPARAMS params_{};
};
