#pragma once
// Tells a window when the system's network addresses change (a cable back
// in, Wi-Fi reconnected, a VPN up) by posting it a message, as a browser's
// error page learns that it is worth trying again. The system's own
// notification (NotifyAddrChange, on every Windows since XP) is waited for
// on the system's thread pool, and only between Start and Stop: a client
// whose page is there watches nothing.

#include <windows.h>

#include "ui/win/Scoped.h"

class NetworkWatch {
 public:
  NetworkWatch() = default;
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  // Watches for the next change, which posts `message` to `window`; false
  // when the system cannot tell (the client then learns of the network's
  // return by its own attempts). Starting again after a change watches for
  // the one after.
  [[nodiscard]] bool Start(HWND window, UINT message);
  void Stop();
  bool Watching() const { return wait_ != nullptr; }

 private:
  static void CALLBACK Changed(void* self, BOOLEAN timedOut);

  HWND window_ = nullptr;
  UINT message_ = 0;
  UniqueModule library_;
  UniqueKernelHandle event_;
  OVERLAPPED overlapped_{};
  HANDLE wait_ = nullptr;  // the pool's wait; let go by Stop alone
};
