#pragma once
// The stand-in for the system's WebBrowser control: one instance per
// CoCreateInstance, numbered from 1 in the order they are made. It is an OLE
// control (IOleObject, in-place activation, a window of its own that paints
// PageColour), the IWebBrowser2 automation object, and the source of
// DWebBrowserEvents2; and it plays what a page inside it does when a test's
// command tells it to (BrowserPage.cpp). Every behaviour follows Microsoft's
// documentation of the control, and its comment names the rule; where the
// documentation is silent, the comment says so and what is played then.
//
// Freeing: the instance counts its own calls out (an event, a call to the
// site, an alert) while they run. When the program closes, deactivates or
// releases it, or destroys its window, inside such a call, that is recorded
// as a fault and the memory is kept until the call has returned; the return
// into a closed instance is recorded as "used after close": on the real
// control, a crash. What it does after a call it checks first, and stops
// when it was closed meanwhile.

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/engine/EventPoint.h"
#include "tests/engine/PageWindow.h"
#include "tests/engine/Record.h"
#include "ui/win/ComPtr.h"

// The stand-in's own mark: an object that answers it is an instance of the
// stand-in (a ppDisp handed back to a NewWindow event, say).
struct IStandInInstance : public IUnknown {};
__CRT_UUID_DECL(IStandInInstance, 0x6b1f3c0e, 0x2d4a, 0x4e57, 0x9a, 0x61, 0x52, 0x41, 0x44, 0x49,
                0x4f, 0x31)

// What window.open's features, moveTo and resizeTo ask of a window.
struct WindowFeatures {
  std::optional<long> left, top, width, height;
  std::optional<bool> resizable;
};

class Browser final : public IOleObject,
                      public IOleInPlaceObject,
                      public IOleInPlaceActiveObject,
                      public IWebBrowser2,
                      public IConnectionPointContainer,
                      public IStandInInstance {
 public:
  Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // The live instance numbered `number`, or null.
  static Browser* Find(int number);
  // The instance behind an object a host handed over, or null when it is
  // not one of the stand-in's.
  static Browser* FromObject(IUnknown* object);
  int Number() const { return number_; }

  // What a page does (BrowserPage.cpp), each run from a test's command.
  void OpenWindow(const std::wstring& url, const WindowFeatures& features);
  void CloseWindow();
  void Alert(const std::wstring& text);
  static void DismissAlert();
  void PageNavigate(const std::wstring& url, const std::string* postData);
  void Reload();
  void ChangeTitle(const std::wstring& title);
  void MoveWindow(const WindowFeatures& features);
  void ScriptError();
  void ContextMenu(DWORD kind);
  void CallExternal(const std::wstring& method, const std::vector<std::wstring>& arguments);
  void TakeFocus();

  // From its window (PageWindow).
  void WindowPlaced(HWND window);
  // What the user sees of this instance's window once the host has had
  // `event` (a sight record).
  void RecordSight(const char* event);
  void WindowDestroyed();
  void PageKey(UINT message, WPARAM key);
  void PageClicked();
  bool PageEmpty() const { return pageClosed_; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override;
  STDMETHODIMP Close(DWORD saveOption) override;
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override;
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP InitFromData(IDataObject*, WINBOOL, DWORD) override;
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override;
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent,
                      LPCRECT position) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
  STDMETHODIMP Update() override;
  STDMETHODIMP IsUpToDate() override;
  STDMETHODIMP GetUserClassID(CLSID* clsid) override;
  STDMETHODIMP GetUserType(DWORD, LPOLESTR* type) override;
  STDMETHODIMP SetExtent(DWORD, SIZEL*) override;
  STDMETHODIMP GetExtent(DWORD, SIZEL* size) override;
  STDMETHODIMP Advise(IAdviseSink*, DWORD* connection) override;
  STDMETHODIMP Unadvise(DWORD) override;
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override;

  // IOleWindow (both the in-place object's and the active object's)
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(WINBOOL) override;

  // IOleInPlaceObject
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
  STDMETHODIMP ReactivateAndUndo() override;

  // IOleInPlaceActiveObject
  STDMETHODIMP TranslateAccelerator(LPMSG msg) override;
  STDMETHODIMP OnFrameWindowActivate(WINBOOL activate) override;
  STDMETHODIMP OnDocWindowActivate(WINBOOL activate) override;
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) override;
  STDMETHODIMP EnableModeless(WINBOOL enable) override;

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override;

  // IWebBrowser
  STDMETHODIMP GoBack() override;
  STDMETHODIMP GoForward() override;
  STDMETHODIMP GoHome() override;
  STDMETHODIMP GoSearch() override;
  STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                        VARIANT* headers) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP Refresh2(VARIANT* level) override;
  STDMETHODIMP Stop() override;
  STDMETHODIMP get_Application(IDispatch** application) override;
  STDMETHODIMP get_Parent(IDispatch** parent) override;
  STDMETHODIMP get_Container(IDispatch** container) override;
  STDMETHODIMP get_Document(IDispatch** document) override;
  STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL* topLevel) override;
  STDMETHODIMP get_Type(BSTR* type) override;
  STDMETHODIMP get_Left(LONG* left) override;
  STDMETHODIMP put_Left(LONG left) override;
  STDMETHODIMP get_Top(LONG* top) override;
  STDMETHODIMP put_Top(LONG top) override;
  STDMETHODIMP get_Width(LONG* width) override;
  STDMETHODIMP put_Width(LONG width) override;
  STDMETHODIMP get_Height(LONG* height) override;
  STDMETHODIMP put_Height(LONG height) override;
  STDMETHODIMP get_LocationName(BSTR* name) override;
  STDMETHODIMP get_LocationURL(BSTR* url) override;
  STDMETHODIMP get_Busy(VARIANT_BOOL* busy) override;

  // IWebBrowserApp
  STDMETHODIMP Quit() override;
  STDMETHODIMP ClientToWindow(int* cx, int* cy) override;
  STDMETHODIMP PutProperty(BSTR property, VARIANT value) override;
  STDMETHODIMP GetProperty(BSTR property, VARIANT* value) override;
  STDMETHODIMP get_Name(BSTR* name) override;
  STDMETHODIMP get_HWND(SHANDLE_PTR* window) override;
  STDMETHODIMP get_FullName(BSTR* name) override;
  STDMETHODIMP get_Path(BSTR* path) override;
  STDMETHODIMP get_Visible(VARIANT_BOOL* visible) override;
  STDMETHODIMP put_Visible(VARIANT_BOOL visible) override;
  STDMETHODIMP get_StatusBar(VARIANT_BOOL* shown) override;
  STDMETHODIMP put_StatusBar(VARIANT_BOOL shown) override;
  STDMETHODIMP get_StatusText(BSTR* text) override;
  STDMETHODIMP put_StatusText(BSTR text) override;
  STDMETHODIMP get_ToolBar(int* shown) override;
  STDMETHODIMP put_ToolBar(int shown) override;
  STDMETHODIMP get_MenuBar(VARIANT_BOOL* shown) override;
  STDMETHODIMP put_MenuBar(VARIANT_BOOL shown) override;
  STDMETHODIMP get_FullScreen(VARIANT_BOOL* full) override;
  STDMETHODIMP put_FullScreen(VARIANT_BOOL full) override;

  // IWebBrowser2
  STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                         VARIANT* headers) override;
  STDMETHODIMP QueryStatusWB(OLECMDID command, OLECMDF* status) override;
  STDMETHODIMP ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) override;
  STDMETHODIMP ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override;
  STDMETHODIMP get_ReadyState(READYSTATE* state) override;
  STDMETHODIMP get_Offline(VARIANT_BOOL* offline) override;
  STDMETHODIMP put_Offline(VARIANT_BOOL offline) override;
  STDMETHODIMP get_Silent(VARIANT_BOOL* silent) override;
  STDMETHODIMP put_Silent(VARIANT_BOOL silent) override;
  STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL* registered) override;
  STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL registered) override;
  STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL* registered) override;
  STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL registered) override;
  STDMETHODIMP get_TheaterMode(VARIANT_BOOL* theater) override;
  STDMETHODIMP put_TheaterMode(VARIANT_BOOL theater) override;
  STDMETHODIMP get_AddressBar(VARIANT_BOOL* shown) override;
  STDMETHODIMP put_AddressBar(VARIANT_BOOL shown) override;
  STDMETHODIMP get_Resizable(VARIANT_BOOL* resizable) override;
  STDMETHODIMP put_Resizable(VARIANT_BOOL resizable) override;

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

 private:
  friend class OwnCall;
  friend class Hold;
  ~Browser();

  // Frees the instance once nothing holds it: no reference, no call of its
  // own running, no sequence of its own under way.
  void FreeIfUnused();
  // The program closed, deactivated or released it, or its window went:
  // a fault while a call of its own runs.
  void Ended(const char* by);
  // Whether the program may still call it: false, and a fault recorded,
  // after Close. The caller has recorded the call itself.
  bool Usable(const char* name);
  // A call of the program's without arguments that matter: recorded, and
  // Usable.
  bool Called(const char* name);
  IDispatch* Self() { return static_cast<IWebBrowser2*>(this); }
  // Calls the program (its site, its handler) as a call of the instance's
  // own and records the answer ("site"); `ended`: whether the instance was
  // closed while the call ran, so that nothing more may be done with it.
  struct Answer {
    HRESULT result;
    bool ended;
  };
  template <class Call>
  Answer Ask(const char* name, Call call);

  // In-place activation and its undoing (BrowserOle.cpp).
  HRESULT ActivateInPlace(IOleClientSite* activeSite);
  HRESULT ActivateUi();
  void DeactivateUi();
  void DeactivateInPlace();

  // A navigation: BeforeNavigate2 now, its answer from the queue.
  HRESULT StartNavigation(const std::wstring& url, const std::string* postData,
                          const std::wstring& headers);
  void AnswerNavigation(unsigned serial, const std::wstring& url);
  void CompleteNavigation(const std::wstring& url);
  bool FireBeforeNavigate2(const std::wstring& url, const std::string* postData,
                           const std::wstring& headers);
  // Fires one event as a call of the instance's own: how many sinks heard
  // it, and whether the instance was closed while it ran.
  struct Fired {
    int sinks;
    bool ended;
  };
  Fired Fire(const char* name, DISPID id, class EventArguments& arguments);
  // An event that takes no answer back: name, DISPID, arguments (and the
  // URL it is about, for the record); false when the instance was closed
  // while it ran.
  bool FireSimple(const char* name, DISPID id, class EventArguments& arguments,
                  const std::wstring& url = {});
  // The window's features as events; false when the instance was closed
  // meanwhile. `opening`: for window.open, with WindowSetResizable and
  // ClientToHostWindow.
  bool FireWindowFeatures(const WindowFeatures& features, bool opening);
  // This control was handed back for `opener`'s window.open of `url`.
  void PlayOpened(Browser& opener, const std::wstring& url, const WindowFeatures& features);
  // The window the page's dialogs belong to: its window's top level.
  HWND DialogOwner() const;

  int number_;
  ULONG refs_ = 1;
  unsigned reportedEnding_ = 0;  // the ending whose "used after close" is recorded
  int calls_ = 0;                // calls of its own under way (OwnCall)
  int holds_ = 0;                // sequences of its own under way (Hold)
  const char* runningCall_ = nullptr;
  unsigned endings_ = 0;  // how often it was closed, deactivated or released
  bool closed_ = false;
  bool released_ = false;

  ComPtr<IOleClientSite> site_;
  ComPtr<IOleInPlaceSite> inPlaceSite_;
  ComPtr<IOleInPlaceFrame> frame_;
  ComPtr<IOleInPlaceUIWindow> document_;
  ComPtr<IDocHostUIHandler> uiHandler_;
  PageWindow window_;
  bool uiActive_ = false;

  EventPoint events_;

  std::wstring url_;
  std::wstring title_;
  unsigned navigation_ = 0;  // the latest navigation's number
  bool busy_ = false;
  READYSTATE readyState_ = READYSTATE_UNINITIALIZED;
  bool silent_ = false;
  bool registerAsBrowser_ = false;
  bool registerAsDropTarget_ = true;
  bool visible_ = true;
  bool offline_ = false;
  bool openedByScript_ = false;
  int opener_ = 0;
  bool pageClosed_ = false;
};

// A call of the instance's own (an event, a call to the site, an alert),
// counted while it runs. `Ended()` tells whether the instance was closed
// while it ran; the return into a closed instance is recorded then.
class OwnCall {
 public:
  OwnCall(Browser& browser, const char* name);
  ~OwnCall();
  OwnCall(const OwnCall&) = delete;
  OwnCall& operator=(const OwnCall&) = delete;
  bool Ended() const;

 private:
  Browser& browser_;
  const char* name_;
  const char* outer_;
  unsigned endings_;
};

// Keeps the instance's memory while a sequence of its own runs (a command,
// a call of the program's that calls out); frees it at the end when nothing
// else holds it. Declare it first in a scope: nothing may touch the
// instance after it.
class Hold {
 public:
  explicit Hold(Browser& browser) : browser_(browser) { ++browser_.holds_; }
  ~Hold() {
    --browser_.holds_;
    browser_.FreeIfUnused();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  Browser& browser_;
};

template <class Call>
Browser::Answer Browser::Ask(const char* name, Call call) {
  Answer answer{E_FAIL, false};
  {
    OwnCall own(*this, name);
    answer.result = call();
    answer.ended = own.Ended();
  }
  Record("site", number_).Ascii("name", name).Result("hr", answer.result);
  return answer;
}
