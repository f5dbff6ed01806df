#include "app/PageContract.h"

#include <optional>
#include <string_view>

namespace {

enum Method : DISPID { kSetNowPlaying = 1, kSetPlaybackState, kSetActionHandler };

// A name of the contract and what it stands for. As the page writes them: a
// script's names are case-sensitive.
template <class T>
struct TNamed {
  const wchar_t* name;
  T value;
};

constexpr TNamed<DISPID> kMethods[] = {
    {L"setNowPlaying", kSetNowPlaying},
    {L"setPlaybackState", kSetPlaybackState},
    {L"setActionHandler", kSetActionHandler},
};

constexpr TNamed<TPlaybackState> kStates[] = {
    {L"playing", TPlaybackState::Playing},
    {L"paused", TPlaybackState::Paused},
    {L"none", TPlaybackState::None},
};

constexpr TNamed<TMediaAction> kActions[] = {
    {L"play", TMediaAction::Play},           {L"pause", TMediaAction::Pause},
    {L"playpause", TMediaAction::PlayPause}, {L"stop", TMediaAction::Stop},
    {L"nexttrack", TMediaAction::NextTrack}, {L"previoustrack", TMediaAction::PreviousTrack},
};

// What `name` stands for in `table`; null when it is not there.
template <class T, size_t N>
const T* Find(const TNamed<T> (&table)[N], std::wstring_view name) {
  for (const TNamed<T>& entry : table) {
    if (name == entry.name) return &entry.value;
  }
  return nullptr;
}

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The call's arguments, in the page's order (DISPPARAMS keeps them last
// first), and where a wrong one is reported.
class Arguments {
 public:
  Arguments(const DISPPARAMS* params, UINT* error) : params_(params), error_(error) {}
  UINT Count() const { return params_ ? params_->cArgs : 0; }
  // The n-th argument, a reference followed to what it refers to.
  const VARIANT& operator[](UINT n) const {
    const VARIANT& given = params_->rgvarg[params_->cArgs - 1 - n];
    return given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal ? *given.pvarVal : given;
  }
  // A string argument (a null string is an empty one); none when it is not
  // one, and the error then names it.
  std::optional<std::wstring_view> Text(UINT n) const {
    const VARIANT& value = (*this)[n];
    if (value.vt != VT_BSTR) {
      Wrong(n);
      return std::nullopt;
    }
    return std::wstring_view(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal));
  }
  // A string argument that names an entry of `table`: its value, or the
  // call's error (DISP_E_TYPEMISMATCH for a value that is no string,
  // E_INVALIDARG for a name that is not there), which names the argument.
  template <class T, size_t N>
  HRESULT Named(UINT n, const TNamed<T> (&table)[N], T& value) const {
    const std::optional<std::wstring_view> name = Text(n);
    if (!name) return DISP_E_TYPEMISMATCH;
    const T* found = Find(table, *name);
    if (!found) {
      Wrong(n);
      return E_INVALIDARG;
    }
    value = *found;
    return S_OK;
  }
  void Wrong(UINT n) const {
    if (error_) *error_ = params_->cArgs - 1 - n;
  }

 private:
  const DISPPARAMS* params_;
  UINT* error_;
};

}  // namespace

const wchar_t* MediaActionName(TMediaAction action) {
  for (const TNamed<TMediaAction>& entry : kActions) {
    if (entry.value == action) return entry.name;
  }
  return L"";
}

ComPtr<PageContract> PageContract::Make(TPageContractListener& listener) {
  ComPtr<PageContract> contract;
  contract.Attach(new PageContract(listener));
  return contract;
}

std::wstring PageContract::CleanNowPlaying(std::wstring_view text) {
  std::wstring clean;
  for (wchar_t c : text) {
    if (!IsControl(c)) clean += c;
  }
  const size_t first = clean.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  clean.erase(0, first);
  if (clean.size() > kMaxNowPlaying) {
    size_t cut = kMaxNowPlaying;
    // Not between the two halves of a character beyond the BMP.
    if (clean[cut - 1] >= 0xD800 && clean[cut - 1] <= 0xDBFF) --cut;
    clean.resize(cut);
  }
  clean.erase(clean.find_last_not_of(L' ') + 1);
  return clean;
}

STDMETHODIMP PageContract::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) PageContract::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) PageContract::Release() {
  const ULONG refs = --refs_;
  if (refs == 0) delete this;
  return refs;
}

// No type information: a script calls by name, which GetIDsOfNames answers.
STDMETHODIMP PageContract::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP PageContract::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP PageContract::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  HRESULT result = S_OK;
  // Only the member's own name: the methods have no named arguments.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (Offered() && names[0]) {
    if (const DISPID* method = Find(kMethods, names[0])) ids[0] = *method;
  }
  if (ids[0] == DISPID_UNKNOWN || count > 1) result = DISP_E_UNKNOWNNAME;
  return result;
}

STDMETHODIMP PageContract::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO*, UINT* argumentError) {
  if (!Offered() || id < kSetNowPlaying || id > kSetActionHandler) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  if (!params) return E_POINTER;
  if (params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  const Arguments a(params, argumentError);
  const UINT expected = id == kSetActionHandler ? 2 : 1;
  if (a.Count() != expected) return DISP_E_BADPARAMCOUNT;
  if (result) VariantInit(result);  // each method gives nothing back
  switch (id) {
    case kSetNowPlaying: {
      const std::optional<std::wstring_view> text = a.Text(0);
      if (!text) return DISP_E_TYPEMISMATCH;
      listener_->NowPlaying(CleanNowPlaying(*text));
      return S_OK;
    }
    case kSetPlaybackState: {
      TPlaybackState state{};
      if (const HRESULT wrong = a.Named(0, kStates, state); FAILED(wrong)) return wrong;
      listener_->PlaybackStateChanged(state);
      return S_OK;
    }
    case kSetActionHandler: {
      TMediaAction action{};
      if (const HRESULT wrong = a.Named(0, kActions, action); FAILED(wrong)) return wrong;
      // A function, or null (undefined) to take the handler away.
      const VARIANT& handler = a[1];
      if (handler.vt == VT_NULL || handler.vt == VT_EMPTY) {
        listener_->ActionHandlerChanged(action, nullptr);
      } else if (handler.vt == VT_DISPATCH) {
        listener_->ActionHandlerChanged(action, handler.pdispVal);
      } else {
        a.Wrong(1);
        return DISP_E_TYPEMISMATCH;
      }
      return S_OK;
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}
