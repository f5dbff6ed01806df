#include "app/SingleInstance.h"

#include <windows.h>

#include "app/Entry.h"
#include "ui/components/Application.h"
#include "ui/win/Scoped.h"

namespace {

// Held by the session's client for the life of its process. "Local\" keeps
// it to this user session.
const wchar_t kClientMutex[] = L"Local\\MuravaRadio.Client";

// How long a start waits for a client that neither answers nor ends.
constexpr DWORD kWaitLimit = 10000;
// How often it asks again meanwhile.
constexpr DWORD kRetryInterval = 100;

}  // namespace

bool RunningClientBroughtToFront() {
  UniqueKernelHandle mutex(CreateMutexW(nullptr, TRUE, kClientMutex));
  // Without the mutex there is no telling: start as if alone.
  if (!mutex) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    const DWORD start = GetTickCount();
    for (;;) {
      if (TApplication::BringRunningToFront(kApplicationTitle)) return true;
      // The running client ends its process: the mutex is this start's.
      DWORD waited = WaitForSingleObject(mutex.get(), kRetryInterval);
      if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) break;
      if (GetTickCount() - start >= kWaitLimit) break;
    }
  }
  // Never closed: the system lets the mutex go when this process ends, after
  // its last window. (Closed on leaving WinMain, it would go before them: the
  // forms and their windows are freed after that.)
  mutex.release();
  return false;
}
