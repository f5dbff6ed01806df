#include "tests/support/FileSystem.h"

#include <windows.h>

#include "ui/text/CodePage.h"

namespace {

DWORD Attributes(const AnsiString& path) { return GetFileAttributesW(AnsiToWide(path).c_str()); }

}  // namespace

bool IsFile(const AnsiString& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const AnsiString& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> Entries(const AnsiString& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(AnsiToWide(dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = WideToAnsi(found.cFileName).str();
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

void RemoveTree(const AnsiString& dir) {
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
