/*
 * Writes a shell link file for a target, using COM's ShellLink object saved through its
 * IPersistFile interface. MakeShellLink needs COM to be initialised already, which CreateShortcut
 * arranges for the duration of the call.
 */
#include "app/CreateShortcut.h"

#include <windows.h>
#include <objbase.h>

#include "app/PlusFile.h"
#include "ui/text/CodePage.h"
#include "ui/win/ComInit.h"
#include "ui/win/FileUtils.h"

ComPtr<IShellLinkW> MakeShellLink(const AnsiString& target, const AnsiString& description) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.put())))) {
    return link;
  }
  // The path is quoted, so a target containing spaces stays one path.
  link->SetPath((L"\"" + AnsiToWide(target) + L"\"").c_str());
  link->SetDescription(AnsiToWide(description).c_str());
  link->SetShowCmd(SW_SHOW);
  return link;
}

void CreateShortcut(AnsiString target, AnsiString name, AnsiString folder) {
  if (target.IsEmpty()) return;
  if (name.IsEmpty()) name = FileNameWithoutExt(target, false);
  ForceDirectories(folder);

  // Declared before the interfaces, so that COM outlives their release.
  ScopedComInit com;
  if (!com.Succeeded()) return;

  ComPtr<IShellLinkW> link = MakeShellLink(target, name);
  if (!link) return;
  // A link without IPersistFile writes nothing. ".lnk" is appended only on this path, just before
  // the save.
  if (auto file = link.As<IPersistFile>()) {
    name += ".lnk";
    file->Save(AnsiToWide(folder + "\\" + name).c_str(), TRUE);
  }
}
