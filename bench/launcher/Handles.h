/*
 * UniqueKernelHandle is the shared UniqueHandle owner closed with CloseHandle. UniqueSocket is a
 * move-only owner that closes its SOCKET with closesocket on reset or destruction; INVALID_SOCKET
 * means it holds nothing.
 */
#pragma once
// Owners for the launcher's kernel handles and sockets.

#include <winsock2.h>
#include <windows.h>

#include <utility>

#include "ui/win/Scoped.h"

using UniqueKernelHandle = UniqueHandle<HANDLE, CloseHandle>;

class UniqueSocket {
 public:
  UniqueSocket() = default;
  explicit UniqueSocket(SOCKET owned) : s_(owned) {}
  UniqueSocket(UniqueSocket&& other) noexcept : s_(std::exchange(other.s_, INVALID_SOCKET)) {}
  UniqueSocket& operator=(UniqueSocket&& other) noexcept {
    // A move leaves the source holding INVALID_SOCKET, so each socket is closed exactly once; the
    // self-move check keeps a socket from closing itself.
    if (this != &other) reset(std::exchange(other.s_, INVALID_SOCKET));
    return *this;
  }
  UniqueSocket(const UniqueSocket&) = delete;
  UniqueSocket& operator=(const UniqueSocket&) = delete;
  ~UniqueSocket() { reset(); }

  SOCKET get() const { return s_; }
  explicit operator bool() const { return s_ != INVALID_SOCKET; }
  void reset(SOCKET owned = INVALID_SOCKET) {
    SOCKET old = std::exchange(s_, owned);
    if (old != INVALID_SOCKET) closesocket(old);
  }

 private:
  SOCKET s_ = INVALID_SOCKET;
};
