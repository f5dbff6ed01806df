/*
 * Checks, lists, deletes and creates files and folders through the wide Windows calls, converting
 * each code-page path before the call. RemoveTree works depth first, deleting files and emptying
 * subfolders before it removes the folder itself. MakeFreshFolder picks a per-process, per-call
 * name under the temporary folder and clears anything already there before creating it.
 */
#include "tests/support/FileSystem.h"

#include <windows.h>

#include "ui/text/CodePage.h"
#include "ui/win/Scoped.h"

namespace {

DWORD Attributes(const AnsiString& path) { return GetFileAttributesW(AnsiToWide(path).c_str()); }

}  // namespace

bool IsFile(const AnsiString& path) {
  DWORD attributes = Attributes(path);
  // A missing or unreadable path gives INVALID_FILE_ATTRIBUTES, so it is neither a file nor a
  // folder.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const AnsiString& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> Entries(const AnsiString& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  // When the search cannot start, the list is empty.
  UniqueFind search(FindFirstFileW(AnsiToWide(dir + "\\*").c_str(), &found));
  if (!search) return names;
  do {
    std::string name = WideToAnsi(found.cFileName).str();
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search.get(), &found));
  return names;
}

void RemoveTree(const AnsiString& dir) {
  // Failed deletions are not reported; RemoveDirectoryW then fails because the folder is not
  // empty.
  for (const std::string& name : Entries(dir)) {
    AnsiString path = dir + "\\" + name;
    if (IsFolder(path)) {
      RemoveTree(path);
    } else {
      DeleteFileW(AnsiToWide(path).c_str());
    }
  }
  RemoveDirectoryW(AnsiToWide(dir).c_str());
}

AnsiString MakeFreshFolder(const char* prefix) {
  wchar_t temp[MAX_PATH] = {};
  if (!GetTempPathW(MAX_PATH, temp)) return AnsiString();
  static int calls = 0;
  const AnsiString folder = WideToAnsi(temp) + prefix + "_" +
                            std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++calls);
  // Clears what an earlier process with the same id may have left there.
  RemoveTree(folder);
  return CreateDirectoryW(AnsiToWide(folder).c_str(), nullptr) ? folder : AnsiString();
}

bool MakeEmptyFile(const AnsiString& path) {
  UniqueFileHandle file(
      CreateFileW(AnsiToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  return static_cast<bool>(file);
}
