#include "app/PlusFile.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "ui/text/CodePage.h"
#include "ui/win/FileUtils.h"
#include "ui/win/Scoped.h"

namespace {

// An item list from the shell, which allocates it with COM's task allocator.
using UniqueIdList = UniqueHandle<LPITEMIDLIST, CoTaskMemFree>;

// For each 1-based position of `text`, whether the byte there is a
// character of its own rather than a byte of a multi-byte character.
std::vector<bool> SingleBytePositions(const AnsiString& text) {
  std::vector<bool> single(static_cast<size_t>(text.Length()) + 1, false);
  const char* start = text.c_str();
  for (const char* p = start; *p; p = NextChar(p)) {
    if (NextChar(p) == p + 1) single[static_cast<size_t>(p - start) + 1] = true;
  }
  return single;
}

}  // namespace

AnsiString GetSpecialFolderPath(int csidl) {
  UniqueIdList list;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, list.put()))) return AnsiString();

  wchar_t buffer[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(list.get(), buffer)) return AnsiString();
  return WideToAnsi(buffer);
}

AnsiString FileNameWithoutExt(AnsiString path, bool keepDirectory) {
  AnsiString s = path;
  if (!keepDirectory) s = ExtractFileName(s);
  // A later byte of a multi-byte character that equals ".", "\" or "/"
  // belongs to its character: it neither ends the search nor marks an
  // extension.
  std::vector<bool> single = SingleBytePositions(s);
  int i = s.Length();
  while (i > 0 && !(single[static_cast<size_t>(i)] && s[i] == '.')) {
    if (single[static_cast<size_t>(i)] && (s[i] == '\\' || s[i] == '/')) {
      i = 0;
      break;
    }
    --i;
  }
  if (i > 1) return s.SubString(1, i - 1);
  return s;
}
