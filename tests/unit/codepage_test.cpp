// The program's 8-bit code page: code page 936 for every character it has,
// GB18030's four-byte sequences for every other one, whatever the system's
// code page (ctest also runs this test under code page 1252). Narrow literals
// here are compiled to GB18030 bytes, which are the program's for every
// character these tests write that way.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/text/CodePage.h"
#include "ui/text/Exception.h"

namespace {

struct Text {
  const char* ansi;
  const wchar_t* wide;
};

void ExpectBothWays(const Text& text) {
  EXPECT_EQ(AnsiToWide(text.ansi), std::wstring(text.wide)) << "from \"" << text.ansi << "\"";
  EXPECT_EQ(WideToAnsi(text.wide).str(), std::string(text.ansi)) << "to \"" << text.ansi << "\"";
}

TEST(CodePage, BuiltInTextsKeepTheirCodePage936Bytes) {
  const Text cases[] = {
      {"MURAVA\xB5\xE7\xCC\xA8", L"MURAVA电台"},
      {"\xD7\xEE\xD0\xA1\xBB\xAF", L"最小化"},
      {"\xB9\xD8\xB1\xD5", L"关闭"},
      {"MURAVA\xB5\xE7\xCC\xA8 \xA1\xA4 \xB0\xE6\xC8\xA8\xCB\xF9\xD3\xD0",
       L"MURAVA电台 · 版权所有"},
      {"\xBB\xB9\xD4\xAD", L"还原"},
      {"", L""},
      {"plain ASCII \\ / . :", L"plain ASCII \\ / . :"},
      // Code page 936 writes the euro sign as one byte, and gives the cells
      // that GB18030 uses for later characters to private-use ones.
      {"\x80", L"€"},
      {"\xFE\x50", L"\uE815"},
  };
  for (const Text& text : cases) ExpectBothWays(text);
}

TEST(CodePage, CharactersOutside936TakeGB18030FourByteSequences) {
  const Text cases[] = {
      {"S\x81\x30\x8B\x33ren", L"Søren"},
      {"\x83\x36\x84\x33", L"한"},
      {"\x81\x30\x89\x38", L"ß"},
      {"\x84\x31\xA4\x39", L"\uFFFF"},
      {"\x90\x30\x81\x30", L"\U00010000"},
      {"\x94\x39\xFC\x36", L"😀"},
      {"\xE3\x32\x9A\x35", L"\U0010FFFF"},
      // GB18030 writes this radical as FE 50, which is U+E815 in 936: it takes
      // the four-byte sequence GB18030 gives U+E815.
      {"\x83\x36\xC9\x34", L"\u2E81"},
      {"C:\\Users\\S\x81\x30\x8B\x33ren\\\xD7\xC0\xC3\xE6\\\x83\x36\x84\x33.lnk",
       L"C:\\Users\\Søren\\桌面\\한.lnk"},
  };
  for (const Text& text : cases) ExpectBothWays(text);
}

TEST(CodePage, EveryCharacterComesBackWhole) {
  std::wstring all;
  for (wchar_t c = 1; c != 0; ++c) {
    if (c < 0xD800 || c > 0xDFFF) all += c;
  }
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x3FF) {
    all += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    all += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
  AnsiString ansi = WideToAnsi(all);
  std::wstring back = AnsiToWide(ansi);
  ASSERT_EQ(back.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(static_cast<unsigned>(back[i]), static_cast<unsigned>(all[i])) << "at " << i;
  }
  // One character at a time, each on its own, gives the same bytes.
  std::string joined;
  for (size_t i = 0; i < all.size(); ++i) {
    size_t units = all[i] >= 0xD800 && all[i] <= 0xDBFF ? 2 : 1;
    joined += WideToAnsi(all.substr(i, units)).str();
    i += units - 1;
  }
  EXPECT_EQ(joined, ansi.str());
}

TEST(CodePage, WhatIsNoCharacterIsMarked) {
  EXPECT_EQ(WideToAnsi(L"a\xD800"
                       L"b\xDC00")
                .str(),
            "a?b?")
      << "lone surrogates";
  EXPECT_EQ(AnsiToWide("\x84\x31\xA5\x30"), L"\uFFFD") << "the first number GB18030 leaves unused";
  EXPECT_EQ(AnsiToWide("\xE3\x32\x9A\x36"), L"\uFFFD") << "past the last plane";
}

TEST(CodePage, NextCharStepsOverWholeCharacters) {
  const struct {
    const char* text;
    int length;
  } cases[] = {
      {"", 0},
      {"a", 1},
      {"\\", 1},
      {"\x80", 1},
      {"\xFF", 1},
      {"\xD5\x5C", 2},  // its second byte is the backslash code
      {"\xB5\xE7", 2},
      {"\x81\x30\x8B\x33", 4},
      {"\x81", 1},   // a lead byte at the end
      {"\x81.", 1},  // without a trail
      {"\x81\x30"
       "a",
       1},  // an unfinished four-byte sequence
      {"\x81\x30\x81", 1},
      {"\x81\x30\x81"
       "a",
       1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextChar(c.text) - c.text, c.length) << "\"" << c.text << "\"";
  }
}

// A code page the system cannot convert (here one that does not exist) is an
// error the caller sees, not a text lost on the way; ASCII needs no system.
TEST(CodePage, ASystemConversionThatFailsThrows) {
  constexpr unsigned kNoSuchCodePage = 65000 - 1;
  EXPECT_EQ(SystemToWide("radio 1.0", kNoSuchCodePage), L"radio 1.0");
  try {
    SystemToWide("\xB5\xE7\xCC\xA8", kNoSuchCodePage);
    ADD_FAILURE() << "no exception";
  } catch (Exception& error) {
    EXPECT_NE(error.Message.str().find("64999"), std::string::npos) << error.Message.str();
  }
  EXPECT_EQ(SystemToWide("\xB5\xE7\xCC\xA8", kGbkCodePage), L"电台");
  // ASCII round-trips without asking the system at all.
  EXPECT_EQ(AnsiToWide("MURAVA"), L"MURAVA");
  EXPECT_EQ(WideToAnsi(L"MURAVA"), AnsiString("MURAVA"));
}

}  // namespace
