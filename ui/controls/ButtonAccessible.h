#pragma once
// A button as a screen reader sees it: a push button named by the button's
// AccessibleName, at its place on the screen, that the reader can press. The
// object answers for the button's client area and has no children; its
// parent and navigation are the system's, as for any window.
//
// The button owns the object and detaches it when its window goes. A reader
// may hold a reference for as long as it likes: once detached, every call
// fails with CO_E_OBJNOTCONNECTED instead of reaching a button that is gone.

#include <windows.h>
#include <oleacc.h>

#include "ui/win/ComPtr.h"

class TButtonControl;

class ButtonAccessible final : public IAccessible {
 public:
  // The object for `button`, whose window must exist; the caller holds the
  // one reference.
  static ComPtr<ButtonAccessible> Create(TButtonControl& button);
  ButtonAccessible(const ButtonAccessible&) = delete;
  ButtonAccessible& operator=(const ButtonAccessible&) = delete;

  // The answer to WM_GETOBJECT for the client area.
  LRESULT Answer(WPARAM wParam);
  // From here on the button is not reached any more.
  void Detach();

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch: readers call IAccessible directly; no type information.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override;

  // IAccessible
  STDMETHODIMP get_accParent(IDispatch** parent) override;
  STDMETHODIMP get_accChildCount(long* count) override;
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override;
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override;
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override;
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override;
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override;
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override;
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override;
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  STDMETHODIMP get_accFocus(VARIANT* focus) override;
  STDMETHODIMP get_accSelection(VARIANT* selection) override;
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override;
  STDMETHODIMP accSelect(long flags, VARIANT child) override;
  STDMETHODIMP accLocation(long* left, long* top, long* width, long* height,
                           VARIANT child) override;
  STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override;
  STDMETHODIMP accHitTest(long left, long top, VARIANT* child) override;
  STDMETHODIMP accDoDefaultAction(VARIANT child) override;
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override;
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override;

 private:
  ButtonAccessible(TButtonControl& button, HWND window, ComPtr<IAccessible> standard);
  ~ButtonAccessible() = default;

  // S_OK when the object is attached and `child` is the object itself (it
  // has no children); the error to return otherwise.
  HRESULT Check(const VARIANT& child) const;

  ULONG refs_ = 1;
  TButtonControl* button_;
  HWND window_;
  // The system's object for the same window, for what a window has anyway.
  ComPtr<IAccessible> standard_;
};
