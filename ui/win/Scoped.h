#pragma once
// Owners for plain Win32 handles and for a DC's temporary selections. Each
// kind of handle is one UniqueHandle, declared in one line below (or, for a
// kind that one file alone uses, in that file).

#include <windows.h>
#include <oleauto.h>

#include <utility>

// Owns one handle and hands it to `Close` when reset or destroyed. Move-only.
// `Invalid` is the value that means no handle, as the functions that make
// this kind return it: 0 (a null handle) for most, -1 for those that answer
// INVALID_HANDLE_VALUE or INVALID_SOCKET. An owner a call gives back must
// be kept: dropped, it would close the handle at once.
template <class Handle, auto Close, INT_PTR Invalid = 0>
class [[nodiscard]] UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle owned) : h_(owned) {}
  UniqueHandle(UniqueHandle&& other) noexcept : h_(std::exchange(other.h_, None())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.h_, None()));
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const { return h_; }
  explicit operator bool() const { return h_ != None(); }
  // Gives the handle up without closing it.
  Handle release() { return std::exchange(h_, None()); }
  // For out-parameters: closes the current handle first.
  Handle* put() {
    reset();
    return &h_;
  }

  void reset(Handle owned = None()) {
    Handle old = std::exchange(h_, owned);
    if (old != None()) Close(old);
  }

  // The value that means no handle.
  static Handle None() { return (Handle)Invalid; }

 private:
  Handle h_ = None();
};

// A GDI object of our own (font, bitmap, brush, pen, region).
template <class Gdi>
using UniqueGdi = UniqueHandle<Gdi, DeleteObject>;
// A DC of our own, from CreateCompatibleDC or CreateDC.
using ScopedDC = UniqueHandle<HDC, DeleteDC>;
using UniqueWindow = UniqueHandle<HWND, DestroyWindow>;
using UniqueModule = UniqueHandle<HMODULE, FreeLibrary>;
using UniqueBstr = UniqueHandle<BSTR, SysFreeString>;
// A kernel object's handle from the functions that give null for none
// (mutex, event, process, thread).
using UniqueKernelHandle = UniqueHandle<HANDLE, CloseHandle>;
// ... and from those that give INVALID_HANDLE_VALUE (files, snapshots).
using UniqueFileHandle = UniqueHandle<HANDLE, CloseHandle, -1>;
// A FindFirstFile search.
using UniqueFind = UniqueHandle<HANDLE, FindClose, -1>;
// What a VARIANT holds (a string, an interface), let go by VariantClear.
using ClearedVariant = UniqueHandle<VARIANT*, VariantClear>;

// A window's paint, from BeginPaint to EndPaint: the area it covers is
// validated when the scope ends, also when the painting throws, so that a
// paint that failed once is not asked for again and again.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;
  ~ScopedPaint() {
    if (dc_) EndPaint(window_, &paint_);
  }

  // The DC to paint with; null when the system had none to give.
  HDC get() const { return dc_; }
  // What needs painting.
  const RECT& Area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// A DC borrowed from a window (or, for nullptr, the screen) through `Get`,
// given back on scope exit.
template <HDC(WINAPI* Get)(HWND)>
class ScopedReleaseDC {
 public:
  explicit ScopedReleaseDC(HWND window) : window_(window), dc_(Get(window)) {}
  ScopedReleaseDC(const ScopedReleaseDC&) = delete;
  ScopedReleaseDC& operator=(const ScopedReleaseDC&) = delete;
  ~ScopedReleaseDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

using ScopedGetDC = ScopedReleaseDC<GetDC>;           // the client area
using ScopedWindowDC = ScopedReleaseDC<GetWindowDC>;  // the whole window, frame included

// Saves a DC's state (clipping, modes, origins, selections) and restores it
// on scope exit.
class ScopedSaveDC {
 public:
  explicit ScopedSaveDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ScopedSaveDC(const ScopedSaveDC&) = delete;
  ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;
  ~ScopedSaveDC() {
    if (saved_) RestoreDC(dc_, saved_);
  }

 private:
  HDC dc_;
  int saved_;
};

// Selects a GDI object into a DC and puts the previous one back on scope exit,
// so the object can be deleted afterwards without being selected anywhere.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;
  ~ScopedSelect() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};
