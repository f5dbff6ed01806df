/*
 * Builds a DISPPARAMS for one event. Each typed adder appends a VARIANT to declared_ in
 * declaration order, and the by-reference adders point at variants held in kept_ or at the
 * caller's storage. Strings and byte arrays are owned by bstrs_ and arrays_ until the object is
 * destroyed. Params then copies declared_ in reverse order for Invoke.
 */
#include "tests/engine/EventArguments.h"

#include <cstring>

VARIANT& EventArguments::Add(VARTYPE type) {
  // A reference into declared_ is only good until the next Add, since the vector may reallocate;
  // callers fill it at once.
  VARIANT& added = declared_.emplace_back();
  VariantInit(&added);
  added.vt = type;
  return added;
}

void EventArguments::Dispatch(IDispatch* value) { Add(VT_DISPATCH).pdispVal = value; }

void EventArguments::Bool(bool value) {
  Add(VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void EventArguments::Long(long value) { Add(VT_I4).lVal = value; }

void EventArguments::UnsignedLong(ULONG value) { Add(VT_UI4).ulVal = value; }

void EventArguments::Bstr(std::wstring_view text) { Add(VT_BSTR).bstrVal = KeptBstr(text); }

VARIANT& EventArguments::Kept() {
  VARIANT& kept = kept_.emplace_back();
  VariantInit(&kept);
  return kept;
}

VARIANT& EventArguments::VariantRef() {
  VARIANT& target = Kept();
  Add(VT_BYREF | VT_VARIANT).pvarVal = &target;
  return target;
}

void EventArguments::StringRef(std::wstring_view text) {
  VARIANT& target = VariantRef();
  target.vt = VT_BSTR;
  target.bstrVal = KeptBstr(text);
}

void EventArguments::NullStringRef() {
  VARIANT& target = VariantRef();
  target.vt = VT_BSTR;
  target.bstrVal = nullptr;
}

void EventArguments::LongVariantRef(long value) {
  VARIANT& target = VariantRef();
  target.vt = VT_I4;
  target.lVal = value;
}

BSTR EventArguments::KeptBstr(std::wstring_view text) {
  return bstrs_.emplace_back(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))).get();
}

SAFEARRAY* EventArguments::KeptBytes(std::string_view bytes) {
  // Returns null when the array cannot be made; from here on the array is owned by arrays_.
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (!array) return nullptr;
  arrays_.emplace_back(array);
  void* data = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
  }
  return array;
}

void EventArguments::BoolRef(VARIANT_BOOL* target) { Add(VT_BYREF | VT_BOOL).pboolVal = target; }

void EventArguments::DispatchRef(IDispatch** target) {
  Add(VT_BYREF | VT_DISPATCH).ppdispVal = target;
}

void EventArguments::LongRef(long* target) { Add(VT_BYREF | VT_I4).plVal = target; }

DISPPARAMS* EventArguments::Params() {
  // The variants are copied shallowly in reverse: adding A, B, C gives rgvarg C, B, A, and with
  // none added rgvarg is null and cArgs is 0. The array is rebuilt on each call.
  reversed_.assign(declared_.rbegin(), declared_.rend());
  params_.rgvarg = reversed_.empty() ? nullptr : reversed_.data();
  params_.cArgs = static_cast<UINT>(reversed_.size());
  params_.rgdispidNamedArgs = nullptr;
  params_.cNamedArgs = 0;
  return &params_;
}
