/*
 * ScriptObject is an IDispatch whose only job is to record what the program does with it: failed
 * interface requests, name lookups and calls all become "script" or "qi" lines. VariantJson turns
 * the VARIANTs it receives into the JSON those lines carry. ScriptArguments goes the other way: it
 * turns a command's words into VARIANTs, stores them last first and owns them until it is
 * destroyed. Params points a DISPPARAMS at that storage, so the DISPPARAMS is only usable while
 * its ScriptArguments lives.
 */
#include "tests/engine/ScriptObject.h"

#include <cwchar>

#include "tests/engine/Browser.h"
#include "tests/engine/NoTypeInfo.h"
#include "tests/engine/Module.h"
#include "tests/engine/Record.h"
#include "tests/engine/Text.h"

ScriptObject::ScriptObject(std::wstring name) : name_(std::move(name)) { ObjectMade(); }

ScriptObject::~ScriptObject() { ObjectGone(); }

// The same pointer serves as both IUnknown and IDispatch; any other interface is recorded with its
// GUID and refused.
STDMETHODIMP ScriptObject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  // A braced GUID string is 38 characters, so 40 leaves room for the terminator.
  wchar_t text[40] = {};
  StringFromGUID2(iid, text, 40);
  Record("qi").Text("object", name_).Text("iid", text);
  return E_NOINTERFACE;
}

// The count starts at 1, so whoever made the object with new already holds the first reference.
STDMETHODIMP_(ULONG) ScriptObject::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) ScriptObject::Release() {
  // The new count is kept in a local because the object may no longer exist after delete this.
  const ULONG refs = --refs_;
  if (refs == 0) delete this;
  return refs;
}

STDMETHODIMP ScriptObject::GetTypeInfoCount(UINT* count) { return NoTypeInfoCount(count); }

STDMETHODIMP ScriptObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return NoTypeInfo(info); }

STDMETHODIMP ScriptObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  Record("script").Text("object", name_).Text("member", count && names ? names[0] : L"");
  return UnknownNames(count, ids);
}

// A script function is called through its default member (DISPID_VALUE),
// with the arguments last first.
STDMETHODIMP ScriptObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO*, UINT*) {
  // The loop reads rgvarg from the end, so the JSON lists the arguments in call order: f(1, "a")
  // arrives as rgvarg ["a", 1] and is written as [1, "a"].
  std::string arguments = "[";
  for (UINT n = params ? params->cArgs : 0; n > 0; --n) {
    // Only "[" is in the string before the first argument, so a size above 1 means a comma is
    // needed.
    if (arguments.size() > 1) arguments += ", ";
    arguments += VariantJson(params->rgvarg[n - 1]);
  }
  arguments += "]";
  Record("script")
      .Text("object", name_)
      .Number("dispid", id)
      .Number("flags", flags)
      .Json("args", arguments);
  // The result is left empty, as from a function that returns nothing.
  if (result) VariantInit(result);
  return id == DISPID_VALUE ? S_OK : DISP_E_MEMBERNOTFOUND;
}

std::string VariantJson(const VARIANT& value) {
  const VARIANT* v = &value;
  // Only one level of by-reference VARIANT is followed.
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  switch (v->vt) {
    case VT_EMPTY:
    case VT_NULL:
      return "null";
    case VT_BOOL:
      // Any nonzero boolVal counts as true, not only VARIANT_TRUE.
      return v->boolVal ? "true" : "false";
    case VT_BSTR:
      return JsonString(BstrText(v->bstrVal));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* object = v->vt == VT_DISPATCH ? v->pdispVal : v->punkVal;
      if (!object) return "null";
      if (Browser* browser = Browser::FromObject(object)) {
        return "{\"object\": " + std::to_string(browser->Number()) + "}";
      }
      return "{\"object\": \"other\"}";
    }
  }
  // Any other type that converts to a double is written as a number, so a VT_I4 holding 42 becomes
  // 42; a type that does not convert is written as its vt number.
  VARIANT number;
  VariantInit(&number);
  if (SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(v), 0, VT_R8))) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.15g", number.dblVal);
    return Utf8(text);
  }
  return "{\"vt\": " + std::to_string(v->vt) + "}";
}

ScriptArguments::ScriptArguments(const std::vector<std::wstring>& words) {
  // Walking the words backwards puts the last word first, so the words 1 x are stored as [x, 1].
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    VARIANT& value = reversed_.emplace_back();
    VariantInit(&value);
    const std::wstring& text = *word;
    wchar_t* end = nullptr;
    const long number = std::wcstol(text.c_str(), &end, 10);
    // The quote test comes first, so "12" in quotes stays a string and is not read as an integer.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
      value.vt = VT_BSTR;
      value.bstrVal = SysAllocStringLen(text.data() + 1, static_cast<UINT>(text.size() - 2));
    } else if (text == L"null") {
      value.vt = VT_NULL;
    } else if (text == L"true" || text == L"false") {
      value.vt = VT_BOOL;
      value.boolVal = text == L"true" ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (text.rfind(L"function:", 0) == 0) {
      value.vt = VT_DISPATCH;
      value.pdispVal = new ScriptObject(text);
    } else if (!text.empty() && end && *end == L'\0') {
      value.vt = VT_I4;
      value.lVal = number;
    } else {
      // Any other word is a string, as a page's literal would be.
      value.vt = VT_BSTR;
      value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
  }
}

// VariantClear frees the BSTRs and releases the function objects, and the release deletes an
// object unless the program kept a reference to it.
ScriptArguments::~ScriptArguments() {
  // The strings and objects the arguments own.
  for (VARIANT& value : reversed_) VariantClear(&value);
}

DISPPARAMS* ScriptArguments::Params() {
  // The pointer is set on each call, after the vector is complete; named arguments stay at zero
  // from the value-initialised params_.
  params_.rgvarg = reversed_.empty() ? nullptr : reversed_.data();
  params_.cArgs = static_cast<UINT>(reversed_.size());
  return &params_;
}
