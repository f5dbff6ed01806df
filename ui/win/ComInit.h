#pragma once
// COM for the calling thread for one scope, undone on scope exit exactly when
// it succeeded, so that the caller's apartment stays as it was. Declare it
// before the interfaces it serves, so that they are released while COM is
// still up.

#include <objbase.h>
#include <ole2.h>

template <HRESULT(WINAPI* Initialize)(LPVOID), void(WINAPI* Uninitialize)()>
class ScopedInit {
 public:
  ScopedInit() : result_(Initialize(nullptr)) {}
  ScopedInit(const ScopedInit&) = delete;
  ScopedInit& operator=(const ScopedInit&) = delete;
  ~ScopedInit() {
    if (Succeeded()) Uninitialize();
  }

  HRESULT Result() const { return result_; }
  bool Succeeded() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

// A single-threaded apartment (CoInitialize).
using ScopedComInit = ScopedInit<CoInitialize, CoUninitialize>;
// The same, with OLE's services besides (in-place activation, drag and drop,
// the clipboard), which an embedded control relies on.
using ScopedOleInit = ScopedInit<OleInitialize, OleUninitialize>;
