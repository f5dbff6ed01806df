#pragma once
// The page's script values that the stand-in hands to the program: a
// function object (what a page passes as a callback, `function:<name>` in a
// command), the document (given with a script error) and an element (given
// with a context menu). Each records the calls the program makes on it
// ("script"), as a page's handler would run when called.

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

class ScriptObject final : public IDispatch {
 public:
  // `name`: what the records call it ("function:onPaid", "document").
  explicit ScriptObject(std::wstring name);
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override;

 private:
  ~ScriptObject();

  ULONG refs_ = 1;
  std::wstring name_;
};

// A value as JSON: strings, numbers, booleans, null; an object as
// {"object": <instance number>} for one of the stand-in's controls and
// {"object": "other"} for any other.
std::string VariantJson(const VARIANT& value);

// Script arguments parsed from a command's words: a quoted string, an
// integer, null, true, false, or function:<name> (a new ScriptObject).
// Laid out last first, as Invoke takes them.
class ScriptArguments {
 public:
  explicit ScriptArguments(const std::vector<std::wstring>& words);
  ~ScriptArguments();
  ScriptArguments(const ScriptArguments&) = delete;
  ScriptArguments& operator=(const ScriptArguments&) = delete;
  DISPPARAMS* Params();

 private:
  std::vector<VARIANT> reversed_;
  DISPPARAMS params_{};
};
