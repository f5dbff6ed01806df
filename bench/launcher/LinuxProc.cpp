/*
 * Reads a Linux process's /proc files through Wine's Z: drive, as ordinary Windows files. ReadAll
 * is the one read path. ForEachNumberedEntry lists a folder's all-digit names (pids or tids),
 * which Pids, FindWineProgram and ThreadSchedstats walk. Fields of stat are counted from the last
 * ')', because the command name inside the parentheses can contain spaces. An unreadable file
 * reads as empty, and the parsers then give 0 or -1.
 */
#include "bench/launcher/LinuxProc.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/win/Scoped.h"

namespace linux_proc {
namespace {

// A /proc path ("Z:\\proc\\..."): ASCII only, so each byte is its own character.
std::wstring Wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

// For pid 42 and "stat", this gives "Z:\proc\42\stat".
std::string ProcPath(int pid, const char* rest) {
  return "Z:\\proc\\" + std::to_string(pid) + "\\" + rest;
}

}  // namespace

// /proc files report no size: read until the end.
std::string ReadAll(const std::string& path) {
  UniqueFileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  std::string text;
  if (!file) return text;
  char buffer[8192];
  DWORD got;
  // Reads until ReadFile fails or returns zero bytes.
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    text.append(buffer, got);
  }
  return text;
}

namespace {

// The number after "key:" in a "key: value kB" file; 0 when absent.
long long Field(const std::string& text, const char* key) {
  std::string wanted = std::string("\n") + key + ":";
  // A "\n" is prepended so that a key on the first line also matches. The ':' in `wanted` keeps
  // "Rss" from matching "RssAnon".
  size_t at = ("\n" + text).find(wanted);
  if (at == std::string::npos) return 0;
  // An offset into the prefixed text, used on the unprefixed text, lands just past the colon.
  // atoll then skips the spaces and stops at " kB": "VmRSS:   1234 kB" gives 1234.
  return std::atoll(text.c_str() + at + wanted.size() - 1);
}

template <class Visit>
void ForEachNumberedEntry(const std::string& folder, Visit visit) {
  WIN32_FIND_DATAW found;
  UniqueFind search(FindFirstFileW(Wide(folder + "\\*").c_str(), &found));
  if (!search) return;
  do {
    wchar_t* end;
    long number = std::wcstol(found.cFileName, &end, 10);
    // Only names that are entirely digits pass, so "self", "." and ".." are skipped.
    if (*end == L'\0' && end != found.cFileName) visit(static_cast<int>(number));
  } while (FindNextFileW(search.get(), &found));
}

}  // namespace

std::set<int> Pids() {
  std::set<int> pids;
  ForEachNumberedEntry("Z:\\proc", [&](int pid) { pids.insert(pid); });
  return pids;
}

int FindWineProgram(const std::string& exeName, const std::set<int>& skip) {
  int newest = 0;
  unsigned long long newestStart = 0;
  ForEachNumberedEntry("Z:\\proc", [&](int pid) {
    if (skip.count(pid)) return;
    std::string commandLine = ReadAll(ProcPath(pid, "cmdline"));
    // The command line's arguments are NUL-separated; only the first is kept.
    std::string first = commandLine.substr(0, commandLine.find('\0'));
    size_t slash = first.find_last_of("\\/");
    std::string name = slash == std::string::npos ? first : first.substr(slash + 1);
    if (_stricmp(name.c_str(), exeName.c_str()) != 0) return;
    // The start time, field 22 of stat, counted after the command's closing parenthesis.
    std::string stat = ReadAll(ProcPath(pid, "stat"));
    size_t at = stat.rfind(')');
    if (at == std::string::npos) return;
    const char* field = stat.c_str() + at + 1;
    // The walk starts at the space after ')', which precedes field 3. Each step moves to the next
    // space, so i = 3..21 ends at the space before field 22. A short file leaves the pointer null,
    // and the start time counts as 0.
    for (int i = 3; i < 22 && field; ++i) field = std::strchr(field + 1, ' ');
    unsigned long long start = field ? std::strtoull(field, nullptr, 10) : 0;
    // The first match is always taken; with equal start times, the later one visited wins.
    if (!newest || start >= newestStart) {
      newest = pid;
      newestStart = start;
    }
  });
  return newest;
}

Memory ReadMemory(int pid) {
  Memory memory;
  std::string status = ReadAll(ProcPath(pid, "status"));
  memory.rssKb = Field(status, "VmRSS");
  memory.anonKb = Field(status, "RssAnon");
  memory.threads = static_cast<int>(Field(status, "Threads"));
  memory.pssKb = Field(ReadAll(ProcPath(pid, "smaps_rollup")), "Pss");
  return memory;
}

std::map<int, Schedstat> ThreadSchedstats(int pid) {
  std::map<int, Schedstat> threads;
  std::string tasks = ProcPath(pid, "task");
  ForEachNumberedEntry(tasks, [&](int tid) {
    std::string schedstat = ReadAll(tasks + "\\" + std::to_string(tid) + "\\schedstat");
    // A thread that ended between the listing and the read gives empty text and is left out.
    if (schedstat.empty()) return;
    // "<cpu ns> <wait ns> <runs>"
    char* end;
    Schedstat stat;
    stat.cpuNs = std::strtoll(schedstat.c_str(), &end, 10);
    // The middle number, the wait time, is read and discarded.
    std::strtoll(end, &end, 10);
    stat.runs = std::strtoll(end, nullptr, 10);
    threads[tid] = stat;
  });
  return threads;
}

double ProcessCpuMs(int pid) {
  std::string stat = ReadAll(ProcPath(pid, "stat"));
  size_t at = stat.rfind(')');
  if (at == std::string::npos) return -1;
  // utime and stime, fields 14 and 15, in ticks of 1/100 s (USER_HZ on Linux).
  const char* field = stat.c_str() + at + 1;
  // The same walk, ending at the space before field 14 (utime). stime follows it and is read from
  // `end`.
  for (int i = 3; i < 14 && field; ++i) field = std::strchr(field + 1, ' ');
  if (!field) return -1;
  char* end;
  unsigned long long user = std::strtoull(field, &end, 10);
  unsigned long long system = std::strtoull(end, nullptr, 10);
  // Each tick counts as 10 ms: 37 user ticks plus 5 system ticks give 420 ms.
  return static_cast<double>(user + system) * 10.0;
}

}  // namespace linux_proc
