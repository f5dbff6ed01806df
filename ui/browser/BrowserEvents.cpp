/*
 * Unpacks the control's DWebBrowserEvents2 Invoke calls into typed calls on a BrowserEvents
 * listener. InvokeBrowserEvent picks the event by DISPID and wraps its DISPPARAMS in Arguments,
 * which checks that at least the declared number of arguments came and maps each declared position
 * to its slot. Each argument is then read as the type the listener expects, with VariantNumber for
 * the numbers.
 */
#include "ui/browser/BrowserEvents.h"

#include <exdispid.h>

namespace {

// The arguments of one call, by their place in the event's declaration.
class Arguments {
 public:
  // Extra arguments are allowed; too few, or no array, leaves params_ null, so the caller's test
  // fails and no accessor runs.
  Arguments(const DISPPARAMS* params, UINT expected)
      : params_(params && params->cArgs >= expected && params->rgvarg ? params : nullptr),
        count_(params_ ? params_->cArgs : 0) {}
  explicit operator bool() const { return params_ != nullptr; }

  // The n-th argument (0: the first declared) as given: a VARIANT passed by
  // reference is followed to the one it refers to.
  VARIANT* Variant(UINT n) const {
    // Slots run last first, so with 7 arguments the first declared (n 0) is rgvarg[6] and n 6 is
    // rgvarg[0].
    VARIANT* given = &params_->rgvarg[count_ - 1 - n];
    // Only one level of reference is followed.
    if (given->vt == (VT_BYREF | VT_VARIANT) && given->pvarVal) return given->pvarVal;
    return given;
  }
  IDispatch* Dispatch(UINT n) const {
    VARIANT* given = Variant(n);
    // A null rather than a misread union member when the argument holds another type.
    return given->vt == VT_DISPATCH ? given->pdispVal : nullptr;
  }
  BSTR Bstr(UINT n) const {
    VARIANT* given = Variant(n);
    return given->vt == VT_BSTR ? given->bstrVal : nullptr;
  }
  long Number(UINT n) const { return VariantNumber(Variant(n)); }
  // Arguments passed by reference for the handler to set; a dummy when the
  // caller passed none, so that a handler may always write to them.
  VARIANT_BOOL* BoolOut(UINT n) {
    VARIANT* given = &params_->rgvarg[count_ - 1 - n];
    // Writes to the dummy are dropped: it lives only as long as this Arguments, which lasts for
    // the one call.
    return given->vt == (VT_BYREF | VT_BOOL) && given->pboolVal ? given->pboolVal : &bool_;
  }
  IDispatch** DispatchOut(UINT n) {
    VARIANT* given = &params_->rgvarg[count_ - 1 - n];
    return given->vt == (VT_BYREF | VT_DISPATCH) && given->ppdispVal ? given->ppdispVal
                                                                     : &dispatch_;
  }

 private:
  const DISPPARAMS* params_;
  UINT count_;
  VARIANT_BOOL bool_ = VARIANT_FALSE;
  IDispatch* dispatch_ = nullptr;
};

}  // namespace

void InvokeBrowserEvent(BrowserEvents& events, DISPID id, const DISPPARAMS* params) {
  switch (id) {
    case DISPID_BEFORENAVIGATE2:
      // The if initializer keeps each case's Arguments, and its dummies, in scope only for that
      // call.
      if (Arguments a(params, 7); a) {
        events.BeforeNavigate2(a.Dispatch(0), a.Variant(1), a.Variant(2), a.Variant(3),
                               a.Variant(4), a.Variant(5), a.BoolOut(6));
      }
      break;
    case DISPID_NAVIGATEERROR:
      if (Arguments a(params, 5); a) {
        events.NavigateError(a.Dispatch(0), a.Variant(1), a.Variant(2), a.Variant(3), a.BoolOut(4));
      }
      break;
    case DISPID_NAVIGATECOMPLETE2:
      if (Arguments a(params, 2); a) events.NavigateComplete2(a.Dispatch(0), a.Variant(1));
      break;
    case DISPID_DOCUMENTCOMPLETE:
      if (Arguments a(params, 2); a) events.DocumentComplete(a.Dispatch(0), a.Variant(1));
      break;
    case DISPID_NEWWINDOW2:
      if (Arguments a(params, 2); a) events.NewWindow2(a.DispatchOut(0), a.BoolOut(1));
      break;
    case DISPID_NEWWINDOW3:
      if (Arguments a(params, 5); a) {
        // The flags come through VariantNumber, so an unsigned value keeps its bits.
        events.NewWindow3(a.DispatchOut(0), a.BoolOut(1), static_cast<unsigned long>(a.Number(2)),
                          a.Bstr(3), a.Bstr(4));
      }
      break;
    case DISPID_TITLECHANGE:
      if (Arguments a(params, 1); a) events.TitleChange(a.Bstr(0));
      break;
    case DISPID_WINDOWCLOSING:
      if (Arguments a(params, 2); a) {
        // Any nonzero number counts as true: 1 and -1 both become VARIANT_TRUE.
        events.WindowClosing(a.Number(0) ? VARIANT_TRUE : VARIANT_FALSE, a.BoolOut(1));
      }
      break;
    case DISPID_WINDOWSETLEFT:
      if (Arguments a(params, 1); a) events.WindowSetLeft(a.Number(0));
      break;
    case DISPID_WINDOWSETTOP:
      if (Arguments a(params, 1); a) events.WindowSetTop(a.Number(0));
      break;
    case DISPID_WINDOWSETWIDTH:
      if (Arguments a(params, 1); a) events.WindowSetWidth(a.Number(0));
      break;
    case DISPID_WINDOWSETHEIGHT:
      if (Arguments a(params, 1); a) events.WindowSetHeight(a.Number(0));
      break;
    case DISPID_ONVISIBLE:
      if (Arguments a(params, 1); a) {
        events.VisibleChange(a.Number(0) ? VARIANT_TRUE : VARIANT_FALSE);
      }
      break;
  }
}

// Returns `otherwise` for a null value and for one that cannot become a 32-bit signed number.
long VariantNumber(const VARIANT* value, long otherwise) {
  if (!value) return otherwise;
  // A status such as 0x800C0008 in an unsigned variant keeps its bits: it
  // would overflow a conversion.
  if (value->vt == VT_UI4 || value->vt == VT_UINT) return static_cast<long>(value->ulVal);
  VARIANT number;
  VariantInit(&number);
  // A VT_I4 result holds nothing to free, so `number` needs no clearing.
  if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(value), 0, VT_I4))) return otherwise;
  return number.lVal;
}
