// A DLL planted beside a program under a system DLL's name: it does nothing but leave a trace of
// being loaded. Each load appends the DLL's own path (UTF-8, one line) to loaded.log in the DLL's
// folder, so that a test can tell which planted copies a program picked up.

#include <windows.h>

#include <string>

#include "ui/win/Scoped.h"

namespace {

void RecordLoad(HINSTANCE self) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  std::wstring log(path, length);
  log.erase(log.find_last_of(L'\\') + 1);
  log += L"loaded.log";
  // Kernel32 only, as a DLL's entry point may call nothing else safely.
  UniqueFileHandle file(CreateFileW(log.c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  char line[MAX_PATH * 3 + 1];
  int size = WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), line, sizeof line - 1,
                                 nullptr, nullptr);
  line[size++] = '\n';
  DWORD written = 0;
  WriteFile(file.get(), line, static_cast<DWORD>(size), &written, nullptr);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) RecordLoad(self);
  return TRUE;
}
