#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/PlusFile.h"
#include "tests/support/FileSystem.h"
#include "ui/text/CodePage.h"
#include "ui/win/FileUtils.h"
#include "ui/win/Scoped.h"

namespace {

// The scans follow the program's code page whatever the system's: ctest runs
// these tables under code page 936 and again under 1252. "誠" is 0xD5 0x5C
// there, its second byte the backslash code; "ø" and "한", which code page 936
// lacks, are four-byte sequences.
using PathScan = testing::Test;

TEST_F(PathScan, MultiByteLiteralsAreWhatTheTestsNeed) {
  AnsiString c("誠");
  ASSERT_EQ(c.Length(), 2);
  EXPECT_EQ(static_cast<unsigned char>(c[1]), 0xD5);
  EXPECT_EQ(c[2], '\\');
  EXPECT_EQ(NextChar(c.c_str()), c.c_str() + 2);
  AnsiString k("한");
  ASSERT_EQ(k.Length(), 4);
  EXPECT_EQ(NextChar(k.c_str()), k.c_str() + 4);
}

struct WithoutExtCase {
  const char* path;
  bool keepDirectory;
  const char* expected;
};

TEST_F(PathScan, FileNameWithoutExt) {
  const WithoutExtCase cases[] = {
      {"C:\\dir\\app.exe", false, "app"},
      {"C:\\dir\\app.exe", true, "C:\\dir\\app"},
      {"archive.tar.gz", false, "archive.tar"},
      {"noext", false, "noext"},
      {".profile", false, ".profile"},
      {"name.", false, "name"},
      {"C:\\my.dir\\file", true, "C:\\my.dir\\file"},
      {"dir/app.exe", false, "dir/app"},
      {"D:file.txt", false, "file"},
      {"C:\\dir\\", false, ""},
      {"C:\\dir\\", true, "C:\\dir\\"},
      {"", false, ""},
      // A trail byte equal to "\" is neither a separator nor hides the dot.
      {"app.誠", false, "app"},
      {"C:\\dir\\app.誠", true, "C:\\dir\\app"},
      {"C:\\誠\\app.誠誠", true, "C:\\誠\\app"},
      {"誠誠.exe", false, "誠誠"},
      // Four-byte characters stay whole.
      {"C:\\Users\\Søren\\app.exe", false, "app"},
      {"C:\\Users\\Søren\\app.exe", true, "C:\\Users\\Søren\\app"},
      {"C:\\한.d\\한", true, "C:\\한.d\\한"},
      {"C:\\誠\\한誠.한", false, "한誠"},
  };
  for (const WithoutExtCase& c : cases) {
    EXPECT_EQ(FileNameWithoutExt(c.path, c.keepDirectory).str(), std::string(c.expected))
        << "path \"" << c.path << "\", keepDirectory " << c.keepDirectory;
  }
}

TEST_F(PathScan, ExtractFileName) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\dir\\app.exe", "app.exe"},
      {"D:file.txt", "file.txt"},
      {"C:\\dir\\", ""},
      {"dir/app.exe", "dir/app.exe"},
      {"C:\\a/b", "a/b"},
      {"plain", "plain"},
      {"", ""},
      {"C:\\dir\\誠", "誠"},
      {"C:\\dir\\誠誠.exe", "誠誠.exe"},
      {"誠\\x", "x"},
      {"C:\\Søren\\한.exe", "한.exe"},
      {"한:Søren", "Søren"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path).str(), std::string(c.expected))
        << "path \"" << c.path << "\"";
  }
}

TEST(GetSpecialFolderPath, DesktopIsTheDesktopDirectory) {
  wchar_t expected[MAX_PATH] = {};
  ASSERT_EQ(
      SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, expected),
      S_OK);
  AnsiString desktop = GetSpecialFolderPath(CSIDL_DESKTOP);
  EXPECT_EQ(AnsiToWide(desktop), std::wstring(expected));
  EXPECT_TRUE(IsFolder(desktop));
}

TEST(GetSpecialFolderPath, UnknownOrPathlessFolderGivesEmpty) {
  EXPECT_TRUE(GetSpecialFolderPath(0x7F).IsEmpty());
  EXPECT_TRUE(GetSpecialFolderPath(-1).IsEmpty());
  // "My Computer" exists but is no file-system folder.
  EXPECT_TRUE(GetSpecialFolderPath(CSIDL_DRIVES).IsEmpty());
}

using UniqueKey = UniqueHandle<HKEY, RegCloseKey>;

// Points one of the user's shell folders elsewhere while it lives, then
// puts back the registry values as they were.
class ShellFolderMoved {
 public:
  ShellFolderMoved(const wchar_t* name, const std::wstring& path) : name_(name) {
    for (Key& key : keys_) {
      if (RegCreateKeyExW(HKEY_CURRENT_USER, key.path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                          key.handle.put(), nullptr) != ERROR_SUCCESS) {
        key.handle.release();  // a failed call opened nothing
        continue;
      }
      DWORD size = sizeof key.saved;
      key.had = RegQueryValueExW(key.handle.get(), name_, nullptr, &key.type,
                                 reinterpret_cast<BYTE*>(key.saved), &size) == ERROR_SUCCESS;
      key.size = size;
      RegSetValueExW(key.handle.get(), name_, 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    }
  }
  ~ShellFolderMoved() {
    for (Key& key : keys_) {
      if (!key.handle) continue;
      if (key.had) {
        RegSetValueExW(key.handle.get(), name_, 0, key.type,
                       reinterpret_cast<const BYTE*>(key.saved), key.size);
      } else {
        RegDeleteValueW(key.handle.get(), name_);
      }
    }
  }
  ShellFolderMoved(const ShellFolderMoved&) = delete;
  ShellFolderMoved& operator=(const ShellFolderMoved&) = delete;

 private:
  struct Key {
    const wchar_t* path;
    UniqueKey handle{};
    bool had = false;
    DWORD type = REG_SZ, size = 0;
    wchar_t saved[MAX_PATH * 2] = {};
  };
  const wchar_t* name_;
  Key keys_[2] = {{L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"},
                  {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"}};
};

// A fresh, uniquely named folder under %TEMP%, removed with its contents.
class TempFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeFreshFolder("plusfile_test");
    ASSERT_FALSE(root_.IsEmpty());
  }
  void TearDown() override { RemoveTree(root_); }

  AnsiString root_;
};

TEST_F(TempFolder, FileExistsOnlyForFiles) {
  AnsiString file = root_ + "\\a.txt";
  ASSERT_TRUE(MakeEmptyFile(file));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(root_)) << "a folder is no file";
  EXPECT_FALSE(FileExists(root_ + "\\missing.txt"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(TempFolder, ForceDirectoriesMakesMissingParents) {
  AnsiString deep = root_ + "\\one\\two\\three";
  EXPECT_TRUE(ForceDirectories(deep + "\\"));
  EXPECT_TRUE(IsFolder(deep));
  EXPECT_TRUE(ForceDirectories(deep)) << "an existing folder is fine";
}

// "誠" ends in the backslash code: it is neither a separator between folders
// nor a trailing backslash to drop.
TEST_F(TempFolder, ForceDirectoriesKeepsDoubleByteNamesWhole) {
  AnsiString deep = root_ + "\\誠\\誠誠";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(IsFolder(deep));
  EXPECT_EQ(Entries(root_), std::vector<std::string>{"誠"});
  EXPECT_EQ(Entries(root_ + "\\誠"), std::vector<std::string>{"誠誠"});
}

// Names with characters that code page 936 lacks reach the system whole.
TEST_F(TempFolder, ForceDirectoriesAndFileExistsKeepFourByteNamesWhole) {
  AnsiString deep = root_ + "\\Søren\\한";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_EQ(Entries(root_), std::vector<std::string>{"Søren"});
  EXPECT_EQ(Entries(root_ + "\\Søren"), std::vector<std::string>{"한"});
  AnsiString file = deep + "\\ø.txt";
  EXPECT_FALSE(FileExists(file));
  ASSERT_TRUE(MakeEmptyFile(file));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(root_ + "\\Søren\\?.txt")) << "no stand-in character matches";
}

// The user's music folder moved, for one test, to a folder whose name holds
// characters that code page 936 lacks. (Wine keeps the desktop's path once a
// process has asked for it.)
TEST_F(TempFolder, SpecialFolderPathKeepsEveryCharacter) {
  AnsiString music = root_ + "\\Søren 한";
  ASSERT_TRUE(ForceDirectories(music));
  ShellFolderMoved moved(L"My Music", AnsiToWide(music));
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC).str(), music.str());
}

TEST_F(TempFolder, ForceDirectoriesFailsWhereNoFolderCanBe) {
  EXPECT_FALSE(ForceDirectories(""));
  AnsiString file = root_ + "\\file";
  ASSERT_TRUE(MakeEmptyFile(file));
  EXPECT_FALSE(ForceDirectories(file + "\\sub"));
}

}  // namespace
