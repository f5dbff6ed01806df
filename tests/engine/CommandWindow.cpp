/*
 * Runs work later on the thread that owns a hidden message-only window. Later queues a closure and
 * posts one kRunNext message for it, and each such message runs the oldest closure. Text another
 * process sends with WM_COPYDATA becomes a command queued the same way. Until StartCommandWindow
 * succeeds, Later drops the work and records an error.
 */
#include "tests/engine/CommandWindow.h"

#include <windows.h>

#include <deque>
#include <string>

#include "tests/engine/Commands.h"
#include "tests/engine/Module.h"
#include "tests/engine/Record.h"
#include "ui/win/Scoped.h"

namespace {

// Posted once for every piece of work queued.
constexpr UINT kRunNext = WM_APP + 1;

HWND command_window = nullptr;
std::deque<std::function<void()>> queued;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || !data->lpData) return FALSE;
      // cbData counts bytes, so 10 bytes give 5 wide characters; an odd last byte is dropped.
      std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      // Queued, not run here, so the sender's SendMessage returns before the command runs.
      Later([text] { RunCommand(text, "probe"); });
      return TRUE;
    }
    case kRunNext: {
      if (queued.empty()) return 0;
      // Taken off the queue before it runs, so work that calls Later queues behind the rest.
      std::function<void()> work = std::move(queued.front());
      queued.pop_front();
      work();
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool StartCommandWindow() {
  if (command_window) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Procedure;
  windowClass.hInstance = ModuleInstance();
  windowClass.lpszClassName = kCommandWindowClass;
  if (!RegisterClassExW(&windowClass)) return false;
  // Lives as long as the process: the module is pinned (Module.cpp).
  command_window = CreateWindowExW(0, kCommandWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, ModuleInstance(), nullptr);
  return command_window != nullptr;
}

void Later(std::function<void()> work) {
  queued.push_back(std::move(work));
  if (!command_window || !PostMessageW(command_window, kRunNext, 0, 0)) {
    // Undoes the push, so the queue holds one item per posted message.
    queued.pop_back();
    Record("command").Ascii("error", "the queue is not there: work dropped");
  }
}
