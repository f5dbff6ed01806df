// The DLL's COM entry points: DllGetClassObject hands out the class factory
// for CLSID_WebBrowser (the one class the test's prefix registers to this
// DLL), DllCanUnloadNow answers S_FALSE while any of its objects lives.

#include <windows.h>
#include <exdisp.h>

#include <string>

#include "tests/engine/Browser.h"
#include "tests/engine/CommandWindow.h"
#include "tests/engine/Commands.h"
#include "tests/engine/Module.h"
#include "tests/engine/Record.h"

namespace {

HINSTANCE module_instance = nullptr;
LONG objects = 0;

class ClassFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // One factory for the process's life: its references count nothing.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* browser = new Browser();
    const HRESULT result = browser->QueryInterface(iid, out);
    browser->Release();  // the caller's reference, if it got one, is all
    return result;
  }
  STDMETHODIMP LockServer(WINBOOL lock) override {
    if (lock) {
      ObjectMade();
    } else {
      ObjectGone();
    }
    return S_OK;
  }
};

ClassFactory factory;

// At the first use: the module stays loaded for the rest of the process (the
// command window's procedure is in it, and the instances' numbers go on
// from where they were), the command window is made, and the play file's
// lines run, before anything can navigate. Not in DllMain: the loader's
// lock is held there.
void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  HMODULE pinned = nullptr;
  // Unpinned, the module would only unload when COM finds no object alive,
  // which the tests do not do while they still send commands.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&StartOnce), &pinned);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module_instance, path, MAX_PATH);
  Record("loaded")
      .Text("path", path)
      .Number("pid", GetCurrentProcessId())
      .Flag("commands", StartCommandWindow());
  RunPlayFile();
}

}  // namespace

HINSTANCE ModuleInstance() { return module_instance; }
void ObjectMade() { InterlockedIncrement(&objects); }
void ObjectGone() { InterlockedDecrement(&objects); }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module_instance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_WebBrowser) return CLASS_E_CLASSNOTAVAILABLE;
  StartOnce();
  return factory.QueryInterface(iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return objects > 0 ? S_FALSE : S_OK; }
