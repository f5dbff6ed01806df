#include "ui/win/FileUtils.h"

#include <windows.h>

#include "ui/text/CodePage.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// 1-based position of the last single-byte character of `text` found in
// `delimiters`, or 0. Stepping by characters, the scan never stops on a later
// byte of a multi-byte character.
int LastDelimiter(const AnsiString& text, const char* delimiters) {
  int found = 0;
  const char* start = text.c_str();
  for (const char* p = start; *p; p = NextChar(p)) {
    for (const char* d = delimiters; *d; ++d) {
      if (*p == *d) found = static_cast<int>(p - start) + 1;
    }
  }
  return found;
}

bool DirectoryExists(const AnsiString& dir) {
  DWORD attributes = GetFileAttributesW(AnsiToWide(dir).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The text without trailing path separators (no byte of a multi-byte
// character is one).
AnsiString WithoutTrailingSeparators(const AnsiString& dir) {
  int keep = 0;
  const char* start = dir.c_str();
  for (const char* p = start; *p; p = NextChar(p)) {
    if (!IsSeparator(*p)) keep = static_cast<int>(NextChar(p) - start);
  }
  return dir.SubString(1, keep);
}

}  // namespace

bool FileExists(const AnsiString& name) {
  if (name.IsEmpty()) return false;
  DWORD attributes = GetFileAttributesW(AnsiToWide(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(AnsiString dir) {
  dir = WithoutTrailingSeparators(dir);
  if (dir.IsEmpty()) return false;
  if (DirectoryExists(dir)) return true;
  // A drive ("C:") or a bare root ends the climb; CreateDirectory decides.
  int parentEnd = LastDelimiter(dir, "\\/:");
  if (parentEnd > 1) {
    AnsiString parent = dir.SubString(1, dir[parentEnd] == ':' ? parentEnd : parentEnd - 1);
    // A parent that cannot be made fails the folder's own creation below.
    if (parent.Length() < dir.Length()) ForceDirectories(parent);
  }
  // Decided by what is there afterwards: made now, or by someone else
  // meanwhile (ERROR_ALREADY_EXISTS), the folder exists.
  CreateDirectoryW(AnsiToWide(dir).c_str(), nullptr);
  return DirectoryExists(dir);
}

AnsiString ExtractFileName(const AnsiString& path) {
  int last = LastDelimiter(path, "\\:");
  return path.SubString(last + 1, path.Length() - last);
}
