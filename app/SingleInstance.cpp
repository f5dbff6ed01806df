#include "app/SingleInstance.h"

#include "app/Entry.h"
#include "ui/components/Application.h"

namespace {

// Held by the session's client while it runs. "Local\" keeps it to this
// user session.
const wchar_t kClientMutex[] = L"Local\\MuravaRadio.Client";

// How long a start waits for a client that neither answers nor ends.
constexpr DWORD kWaitLimit = 10000;
// How often it asks again meanwhile.
constexpr DWORD kRetryInterval = 100;

}  // namespace

void ReleaseClientMutex(HANDLE mutex) {
  // Fails harmlessly where this start never came to own it (it handed over,
  // or went on after the wait's limit).
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

bool HandOverToRunningClient(UniqueClientClaim& claim) {
  claim.reset(CreateMutexW(nullptr, TRUE, kClientMutex));
  // Without the mutex there is no telling: start as if alone.
  if (!claim || GetLastError() != ERROR_ALREADY_EXISTS) return false;
  const DWORD start = GetTickCount();
  for (;;) {
    if (TApplication::BringRunningToFront(kApplicationTitle)) return true;
    // The running client has ended: the mutex is this start's now.
    const DWORD waited = WaitForSingleObject(claim.get(), kRetryInterval);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return false;
    if (GetTickCount() - start >= kWaitLimit) return false;
  }
}
