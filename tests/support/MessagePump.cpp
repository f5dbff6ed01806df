/*
 * Runs the application's message loop until a test's condition holds or the time runs out.
 * PumpPending uses this to show that the queue has drained. It posts a marker to a hidden
 * message-only window of its own. It then pumps until that window's procedure sets a flag on the
 * caller's stack. The window class is registered once per process.
 */
#include "tests/support/MessagePump.h"

#include <algorithm>

#include "ui/components/Application.h"
#include "ui/win/Scoped.h"

namespace {

constexpr UINT kMarker = WM_APP;
const wchar_t kMarkerClass[] = L"TestPumpMarker";

// Sets the flag the window's user data points at when the marker comes.
LRESULT CALLBACK MarkerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kMarker) return DefWindowProcW(window, msg, wParam, lParam);
  // The pointer is checked because the user data is null until PumpPending stores the flag's
  // address.
  if (auto* back = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA))) *back = true;
  return 0;
}

// A message-only window: nothing but the marker comes to it.
UniqueWindow MakeMarkerWindow() {
  [[maybe_unused]] static const ATOM registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &MarkerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kMarkerClass;
    return RegisterClassW(&windowClass);
  }();
  // HWND_MESSAGE as parent makes the window message-only: it is never shown and gets only what is
  // sent or posted to it.
  return UniqueWindow(CreateWindowExW(0, kMarkerClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeout) {
  const DWORD start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (done()) return true;
    // DWORD subtraction keeps elapsed correct even when GetTickCount wraps around.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeout) return false;
    // Waits for the time left, capped at 10 ms, and wakes early on any input. Example: with a
    // 10000 ms timeout and 9995 ms elapsed, it waits 5 ms.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeout - elapsed, 10),
                              QS_ALLINPUT);
  }
}

bool PumpPending(DWORD timeout) {
  UniqueWindow marker = MakeMarkerWindow();
  if (!marker) return false;
  bool back = false;
  SetWindowLongPtrW(marker.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&back));
  // A posted message comes after everything already queued, so its arrival means all earlier
  // messages were dispatched.
  if (!PostMessageW(marker.get(), kMarker, 0, 0)) return false;
  return PumpUntil([&back] { return back; }, timeout);
}
