#pragma once
// GoogleTest's start signal for the threads it makes, on Win32 events: the
// compiler's win32 thread model has no std::mutex or std::condition_variable,
// which GoogleTest's own version of this class needs. Force-included into
// GoogleTest and the tests (GTEST_HAS_NOTIFICATION_ says it is provided).

#include <windows.h>

#include "ui/win/Scoped.h"

namespace testing::internal {

class Notification {
 public:
  Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  void Notify() { SetEvent(event_.get()); }
  void WaitForNotification() { WaitForSingleObject(event_.get(), INFINITE); }

 private:
  UniqueKernelHandle event_;
};

}  // namespace testing::internal
