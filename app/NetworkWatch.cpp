#include "app/NetworkWatch.h"

#include <utility>

#include "ui/win/ModuleFunction.h"
#include "ui/win/SystemLibrary.h"

namespace {

using NotifyAddrChangeFunction = DWORD(WINAPI*)(HANDLE*, OVERLAPPED*);
using CancelIPChangeNotifyFunction = BOOL(WINAPI*)(OVERLAPPED*);

}  // namespace

NetworkWatch::~NetworkWatch() { Stop(); }

bool NetworkWatch::Start(HWND window, UINT message) {
  Stop();
  window_ = window;
  message_ = message;
  // The IP helper library, loaded on the first need: a client whose page
  // comes at once never loads it.
  if (!library_) library_ = LoadSystemLibrary(L"iphlpapi.dll");
  auto notify = ModuleFunction<NotifyAddrChangeFunction>(library_.get(), "NotifyAddrChange");
  if (!notify) return false;
  if (!event_) event_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!event_) return false;
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = event_.get();
  // The handle is the system's, for GetOverlappedResult; it is not closed.
  HANDLE notification = nullptr;
  if (notify(&notification, &overlapped_) != ERROR_IO_PENDING) return false;
  if (!RegisterWaitForSingleObject(&wait_, event_.get(), &NetworkWatch::Changed, this, INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    wait_ = nullptr;
    Stop();
    return false;
  }
  return true;
}

void NetworkWatch::Stop() {
  if (overlapped_.hEvent) {
    // The request is taken back; a system that has none pending says so,
    // and there is nothing more to undo.
    if (auto cancel =
            ModuleFunction<CancelIPChangeNotifyFunction>(library_.get(), "CancelIPChangeNotify")) {
      cancel(&overlapped_);
    }
    overlapped_ = OVERLAPPED{};
  }
  if (wait_) {
    // Waits for a callback under way: after this, none can come. It fails
    // only for a wait that is not there, which this one always is.
    UnregisterWaitEx(std::exchange(wait_, nullptr), INVALID_HANDLE_VALUE);
  }
}

// On a thread of the system's pool: only the message crosses to the window's
// thread.
void CALLBACK NetworkWatch::Changed(void* self, BOOLEAN) {
  auto* watch = static_cast<NetworkWatch*>(self);
  // A full queue loses this change: the attempts' own schedule goes on.
  PostMessageW(watch->window_, watch->message_, 0, 0);
}
