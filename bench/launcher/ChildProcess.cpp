/*
 * Starts the measured program with an environment block of its own, then finds its main window and
 * ends it. Start builds the UTF-16 block from the launcher's variables, with each `extra` entry
 * replacing any variable of the same name. It runs the exe in the exe's folder and keeps only the
 * process handle and id. Running, WaitForMainWindow and Close all work from those two, so they
 * mean something only after a successful Start.
 */
#include "bench/launcher/ChildProcess.h"

#include <cwchar>

#include "bench/launcher/Clock.h"

namespace {

// Names are compared without case up to the first '='. The search starts at index 1, so an entry
// beginning with '=' keeps that '=' as part of its name. "Path=x" and "PATH=y" match; "PATHX=y"
// does not, because its '=' is elsewhere. An entry with no '=' matches nothing.
bool SameName(const std::wstring& entry, const std::wstring& other) {
  size_t a = entry.find(L'=', 1), b = other.find(L'=', 1);
  return a == b && a != std::wstring::npos && _wcsnicmp(entry.c_str(), other.c_str(), a) == 0;
}

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  int length =
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  // The count MultiByteToWideChar returns includes the terminator, hence length - 1; a failed
  // conversion returns 0 and leaves the string empty.
  wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  return wide;
}

// The launcher's environment with `extra` set, as CreateProcess's block
// (UTF-16, CREATE_UNICODE_ENVIRONMENT).
std::wstring EnvironmentBlock(const std::vector<std::string>& extra) {
  std::vector<std::wstring> entries;
  if (wchar_t* inherited = GetEnvironmentStringsW()) {
    // The inherited block ends with an empty string, so the walk stops at the double terminator.
    for (const wchar_t* entry = inherited; *entry; entry += std::wcslen(entry) + 1) {
      entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(inherited);
  }
  for (const std::string& wanted : extra) {
    const std::wstring wide = Wide(wanted);
    // Same-named entries are removed before appending, so each name appears once; a later
    // duplicate in `extra` wins.
    std::erase_if(entries, [&](const std::wstring& entry) { return SameName(entry, wide); });
    entries.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  // Every entry carries its own terminator, and the block ends with one more.
  return block + L'\0';
}

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  RECT area;
  if (!GetWindowRect(window, &area)) return TRUE;
  // The test is strict: a window exactly 100 pixels wide or tall is skipped.
  if (area.right - area.left <= 100 || area.bottom - area.top <= 100) return TRUE;
  search->found = window;
  // Returning FALSE stops EnumWindows at the first match.
  return FALSE;
}

}  // namespace

bool ChildProcess::Start(const std::string& exe, const std::vector<std::string>& extra,
                         DWORD* error) {
  const std::wstring path = Wide(exe);
  size_t slash = path.find_last_of(L"\\/");
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
  std::wstring commandLine = L"\"" + path + L"\"";
  std::wstring environment = EnvironmentBlock(extra);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // The command line holds only the quoted path and is passed as a writable buffer. An empty
  // folder (a bare file name) passes nullptr, so the child starts in the launcher's current
  // directory.
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    *error = GetLastError();
    return false;
  }
  // The thread handle is taken only so that it is closed at scope end.
  UniqueKernelHandle thread(started.hThread);
  process_.reset(started.hProcess);
  id_ = started.dwProcessId;
  return true;
}

bool ChildProcess::Running() const {
  // A zero-timeout wait. The result is false when nothing was started, when the process has ended,
  // or when the wait fails.
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

HWND ChildProcess::WaitForMainWindow(DWORD timeoutMs) const {
  double deadline = NowMs() + timeoutMs;
  for (;;) {
    WindowSearch search{id_, nullptr};
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    // The windows are searched before the deadline is checked, so a window found on the last poll
    // still counts.
    if (!Running() || NowMs() > deadline) return nullptr;
    Sleep(1);
  }
}

bool ChildProcess::Close(HWND window, DWORD graceMs) {
  // A process that already ended, or never started, counts as ended by itself.
  if (!Running()) return true;
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.get(), graceMs) == WAIT_OBJECT_0) return true;
  TerminateProcess(process_.get(), 1);
  // Waits up to 5 s for the termination to finish; the result is false either way.
  WaitForSingleObject(process_.get(), 5000);
  return false;
}
