// The common controls: the application loads them with its hint display, in
// the version the program's manifest binds, and not at its start, where they
// would hold up the frame's first paint. This program imports nothing of
// them itself, as the program does not.

#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "tests/support/LayerTest.h"
#include "ui/components/Application.h"
#include "ui/components/Form.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/win/Scoped.h"

namespace {

// The path, in lower case, of this process's module whose file is `name`,
// from whatever folder it came; empty when there is none.
std::wstring LoadedModule(const wchar_t* name) {
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0));
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot.get(), &entry); more;
       more = Module32NextW(snapshot.get(), &entry)) {
    if (lstrcmpiW(entry.szModule, name) == 0) return CharLowerW(entry.szExePath);
  }
  return {};
}

TEST(CommonControls, LoadWithTheHintDisplayInTheManifestsVersionNotAtTheStart) {
  // A start as the program's: the application set up, a form with a hinted
  // button made and shown.
  Owned<TForm> form = Make<TForm>();
  auto* button = new TEzRgnBtn(form.get());
  button->SetHint("最小化");
  button->SetShowHint(true);
  button->SetParent(form.get());
  form->Show();
  EXPECT_EQ(LoadedModule(L"comctl32.dll"), L"");

  ASSERT_NE(Application->HintWindow(), nullptr);
  std::wstring loaded = LoadedModule(L"comctl32.dll");
  EXPECT_NE(loaded.find(L"common-controls"), std::wstring::npos)
      << "comctl32 came from " << loaded << ", not from the side-by-side version 6 assembly";
}

}  // namespace
