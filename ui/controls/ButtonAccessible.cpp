/*
 * Serves a push button to accessibility clients through IAccessible, holding the button, its
 * window and a standard accessible object for that window. Create builds the object; Answer hands
 * its IAccessible to AccessibleResult with a message's wParam. Name, state and focus are read from
 * the button at each call. Detach cuts the link to the button, and after it every method that
 * checks the button returns CO_E_OBJNOTCONNECTED while clients still hold references. The parent
 * and navigation among sibling windows come from the standard object.
 */
#include "ui/controls/ButtonAccessible.h"

#include <string>

#include "ui/win/AccessibilityLibrary.h"
#include "ui/text/CodePage.h"
#include "ui/controls/ButtonControl.h"

namespace {

// What a reader announces for the one thing the button does.
const wchar_t kPress[] = L"Press";

// An empty text yields S_FALSE and a null BSTR; otherwise a BSTR of exactly the text's length,
// which the caller frees.
HRESULT CopyText(const std::wstring& text, BSTR* out) {
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A text the button does not have (value, description, help, shortcut).
HRESULT NoText(HRESULT checked, BSTR* out) {
  *out = nullptr;
  // A failed child check is passed through unchanged; a valid one gets DISP_E_MEMBERNOTFOUND. The
  // out string is cleared either way.
  return FAILED(checked) ? checked : DISP_E_MEMBERNOTFOUND;
}

void SetNumber(VARIANT* out, LONG value) {
  // Roles, states and child ids all go back as VT_I4 numbers.
  out->vt = VT_I4;
  out->lVal = value;
}

}  // namespace

ComPtr<ButtonAccessible> ButtonAccessible::Create(TButtonControl& button) {
  // Reading Handle creates the button's window if it has none, and throws if that creation fails.
  HWND window = button.Handle();
  ComPtr<IAccessible> standard;
  // Without it the object has no parent to offer; the button itself is whole.
  CreateStandardAccessible(window, OBJID_CLIENT, __uuidof(IAccessible),
                           reinterpret_cast<void**>(standard.put()));
  ComPtr<ButtonAccessible> object;
  object.Attach(new ButtonAccessible(button, window, std::move(standard)));
  return object;
}

ButtonAccessible::ButtonAccessible(TButtonControl& button, HWND window,
                                   ComPtr<IAccessible> standard)
    : button_(&button), window_(window), standard_(std::move(standard)) {}

LRESULT ButtonAccessible::Answer(WPARAM wParam) {
  return AccessibleResult(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(this));
}

// The object can outlive the button while clients still hold it, so every link to the button and
// its window is dropped here.
void ButtonAccessible::Detach() {
  button_ = nullptr;
  window_ = nullptr;
  standard_.reset();
}

HRESULT ButtonAccessible::Check(const VARIANT& child) const {
  // A detached object is reported first, before the child id is checked.
  if (!button_) return CO_E_OBJNOTCONNECTED;
  // The button has no children: CHILDID_SELF is the only valid child id.
  if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
  return S_OK;
}

// IUnknown

STDMETHODIMP ButtonAccessible::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // IAccessible derives from IDispatch and IUnknown, so one pointer answers all three interfaces.
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ButtonAccessible::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) ButtonAccessible::Release() {
  // The count is returned from a local, since after delete the member is gone.
  ULONG refs = --refs_;
  if (refs == 0) delete this;
  return refs;
}

// IDispatch

STDMETHODIMP ButtonAccessible::GetTypeInfoCount(UINT* count) {
  // No type information: automation goes through the IAccessible methods themselves.
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP ButtonAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ButtonAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

STDMETHODIMP ButtonAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                      UINT*) {
  return E_NOTIMPL;
}

// IAccessible

STDMETHODIMP ButtonAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!button_) return CO_E_OBJNOTCONNECTED;
  // Without a standard object, S_FALSE with a null parent.
  return standard_ ? standard_->get_accParent(parent) : S_FALSE;
}

STDMETHODIMP ButtonAccessible::get_accChildCount(long* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return button_ ? S_OK : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP ButtonAccessible::get_accChild(VARIANT, IDispatch** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // With no children, any child id is invalid.
  return button_ ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP ButtonAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  HRESULT checked = Check(child);
  if (FAILED(checked)) return checked;
  // Read at every call: the button's text is the one source of the name.
  return CopyText(AnsiToWide(button_->AccessibleName()), name);
}

STDMETHODIMP ButtonAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  return NoText(Check(child), value);
}

STDMETHODIMP ButtonAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_POINTER;
  return NoText(Check(child), description);
}

STDMETHODIMP ButtonAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  VariantInit(role);
  HRESULT checked = Check(child);
  if (FAILED(checked)) return checked;
  SetNumber(role, ROLE_SYSTEM_PUSHBUTTON);
  return S_OK;
}

STDMETHODIMP ButtonAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  VariantInit(state);
  HRESULT checked = Check(child);
  if (FAILED(checked)) return checked;
  // For example, a focused tab-stop button in a hidden form gives FOCUSABLE | FOCUSED | INVISIBLE.
  LONG flags = 0;
  if (button_->TabStop()) flags |= STATE_SYSTEM_FOCUSABLE;
  if (button_->Focused()) flags |= STATE_SYSTEM_FOCUSED;
  if (!button_->Enabled()) flags |= STATE_SYSTEM_UNAVAILABLE;
  if (button_->Hovered()) flags |= STATE_SYSTEM_HOTTRACKED;
  if (button_->Down()) flags |= STATE_SYSTEM_PRESSED;
  // IsWindowVisible is false when the window or any of its ancestors is hidden.
  if (!IsWindowVisible(window_)) flags |= STATE_SYSTEM_INVISIBLE;
  SetNumber(state, flags);
  return S_OK;
}

STDMETHODIMP ButtonAccessible::get_accHelp(VARIANT child, BSTR* help) {
  if (!help) return E_POINTER;
  return NoText(Check(child), help);
}

STDMETHODIMP ButtonAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
  if (!file || !topic) return E_POINTER;
  *topic = 0;
  return NoText(Check(child), file);
}

STDMETHODIMP ButtonAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  return NoText(Check(child), shortcut);
}

STDMETHODIMP ButtonAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_POINTER;
  VariantInit(focus);
  if (!button_) return CO_E_OBJNOTCONNECTED;
  // Not focused: S_FALSE with an empty VARIANT.
  if (!button_->Focused()) return S_FALSE;
  SetNumber(focus, CHILDID_SELF);
  return S_OK;
}

STDMETHODIMP ButtonAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_POINTER;
  VariantInit(selection);
  // A button holds no selection.
  return button_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP ButtonAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  HRESULT checked = Check(child);
  if (FAILED(checked)) return checked;
  return CopyText(kPress, action);
}

STDMETHODIMP ButtonAccessible::accSelect(long, VARIANT child) {
  HRESULT checked = Check(child);
  return FAILED(checked) ? checked : DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP ButtonAccessible::accLocation(long* left, long* top, long* width, long* height,
                                           VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  HRESULT checked = Check(child);
  if (FAILED(checked)) return checked;
  RECT area;
  // Screen coordinates: a window from 100 to 180 across gives left 100 and width 80.
  if (!GetWindowRect(window_, &area)) return E_FAIL;
  *left = area.left;
  *top = area.top;
  *width = area.right - area.left;
  *height = area.bottom - area.top;
  return S_OK;
}

STDMETHODIMP ButtonAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  VariantInit(end);
  HRESULT checked = Check(start);
  if (FAILED(checked)) return checked;
  // There are no children to go to.
  if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) return S_FALSE;
  // Among the windows beside it, as the system moves between any windows.
  return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
}

STDMETHODIMP ButtonAccessible::accHitTest(long left, long top, VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  if (!button_) return CO_E_OBJNOTCONNECTED;
  RECT area;
  if (!GetWindowRect(window_, &area)) return E_FAIL;
  // PtInRect leaves out the right and bottom edges: with the window from 100 to 180, x 180 misses.
  if (!PtInRect(&area, POINT{left, top})) return S_FALSE;
  SetNumber(child, CHILDID_SELF);
  return S_OK;
}

STDMETHODIMP ButtonAccessible::accDoDefaultAction(VARIANT child) {
  HRESULT checked = Check(child);
  if (FAILED(checked)) return checked;
  // Refused at once, so that the reader can say why nothing happens.
  if (!button_->Enabled()) return E_FAIL;
  // The click comes later, from the button's own queue: the reader's call
  // returns at once, and whatever the click does (an exception included)
  // goes the way a mouse click's would.
  return button_->PostClick() ? S_OK : E_FAIL;
}

// The name comes from the button alone, so it cannot be set here.
STDMETHODIMP ButtonAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

STDMETHODIMP ButtonAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }
