#pragma once
// Hosts the system WebBrowser control in a window the caller owns, through a
// minimal OLE container site of our own.
//
// The calling thread must have called OleInitialize (the control needs a
// single-threaded apartment with OLE's clipboard and drag-and-drop set up),
// and must pump messages for the control to do anything.

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>

#include "ui/browser/BrowserEvents.h"
#include "ui/win/ComPtr.h"

// A variant for an omitted optional argument (VT_ERROR, DISP_E_PARAMNOTFOUND).
VARIANT EmptyParam();

class BrowserHost {
 public:
  BrowserHost();
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Creates the control and activates it in place, filling `host`'s client
  // area; `events`, when given, hears the control's events until the host
  // goes. On failure returns the failing result and holds nothing; a host
  // that already holds a control gives E_UNEXPECTED.
  [[nodiscard]] HRESULT Create(HWND host, BrowserEvents* events = nullptr);
  void Resize(int width, int height);
  // The events' listener hears nothing more; the control stays as it is
  // until the host goes.
  void StopListening();
  // What the site gives the page as window.external (null: none), now and
  // to a control made later.
  void SetExternal(IDispatch* external);
  // IWebBrowser2::Navigate; a null argument is passed as an omitted one.
  [[nodiscard]] HRESULT Navigate(const wchar_t* url, VARIANT* flags, VARIANT* targetFrameName,
                                 VARIANT* postData, VARIANT* headers);
  // Lets the control handle its keyboard shortcuts (Tab, Ctrl+C, ...);
  // true if it consumed `msg`, which must then not be dispatched.
  [[nodiscard]] bool TranslateAccelerator(MSG* msg);
  IWebBrowser2* Browser() const { return browser_.get(); }
  // Whether an event's `pDisp` is the control itself, not one of its frames.
  bool IsControl(IDispatch* dispatch) const;

 private:
  class Site;

  HRESULT Activate(HWND host, bool listen);
  void Destroy();

  ComPtr<Site> site_;
  ComPtr<IOleObject> object_;
  ComPtr<IOleInPlaceObject> inPlace_;
  ComPtr<IOleInPlaceActiveObject> active_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IConnectionPoint> events_;
  DWORD cookie_ = 0;
  ComPtr<IDispatch> external_;
};
