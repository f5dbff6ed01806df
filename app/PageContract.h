#pragma once
// What the service's page may tell the client, in the spirit of the Media
// Session API: what is playing, whether it plays, and who handles the media
// keys. The page reaches it as window.external (the browser site's
// GetExternal), with three methods:
//
//   external.setNowPlaying(text)
//   external.setPlaybackState("playing" | "paused" | "none")
//   external.setActionHandler(action, handler or null)
//     action: "play", "pause", "playpause", "stop", "nexttrack",
//     "previoustrack"; handler: a script function, called with the
//     action's name when the listener asks for it.
//
// The methods are there only while the listener allows it (the main window,
// its document on the service's host); otherwise the object has none. A
// call with wrong arguments fails as a script's call to a host object fails
// (DISP_E_TYPEMISMATCH, DISP_E_BADPARAMCOUNT, E_INVALIDARG): the page gets
// a script error and the client goes on.

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <string_view>

#include "ui/win/ComPtr.h"

enum class TPlaybackState { None, Playing, Paused };

enum class TMediaAction { Play, Pause, PlayPause, Stop, NextTrack, PreviousTrack };
constexpr int kMediaActionCount = 6;
// The action's name, as the page names it ("playpause").
const wchar_t* MediaActionName(TMediaAction action);

// Who the page's calls are for. Called on the UI thread from inside the
// page's script: none may throw.
class TPageContractListener {
 public:
  // Whether the page in front of the object may use the methods now.
  virtual bool ContractOffered() = 0;
  // The text, its control characters dropped and its length cut.
  virtual void NowPlaying(const std::wstring& text) = 0;
  virtual void PlaybackStateChanged(TPlaybackState state) = 0;
  // `handler` is null to take the action's handler away.
  virtual void ActionHandlerChanged(TMediaAction action, IDispatch* handler) = 0;

 protected:
  ~TPageContractListener() = default;
};

// The page's window.external. The engine may keep it past its listener's
// end: once detached it has no methods.
class PageContract final : public IDispatch {
 public:
  static ComPtr<PageContract> Make(TPageContractListener& listener);
  void Detach() { listener_ = nullptr; }

  // The most of a now-playing text that is kept, in UTF-16 units.
  static constexpr size_t kMaxNowPlaying = 128;
  // The text as the client shows it: control characters dropped, cut to
  // kMaxNowPlaying without splitting a character, spaces around trimmed.
  static std::wstring CleanNowPlaying(std::wstring_view text);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT* argumentError) override;

 private:
  explicit PageContract(TPageContractListener& listener) : listener_(&listener) {}
  ~PageContract() = default;
  bool Offered() const { return listener_ && listener_->ContractOffered(); }

  ULONG refs_ = 1;
  TPageContractListener* listener_;
};
