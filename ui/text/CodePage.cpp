#include "ui/text/CodePage.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/text/Exception.h"
#include "ui/text/Gb18030Tables.h"

namespace {

// The four-byte sequences: first byte 81-FE, second 30-39, third 81-FE,
// fourth 30-39, numbered in that order from 0. Those below kFourByteCount are
// the basic multilingual plane's; the supplementary planes follow from
// 90 30 81 30 on, one sequence per character.
constexpr uint32_t kSupplementaryStart = 189000;

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsDigit(unsigned char c) { return c >= 0x30 && c <= 0x39; }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

uint32_t SequenceNumber(const unsigned char* p) {
  return (((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 126 + (p[2] - 0x81u)) * 10 + (p[3] - 0x30u);
}

void AppendSequence(std::string& out, uint32_t number) {
  char bytes[4];
  bytes[3] = static_cast<char>(0x30 + number % 10);
  number /= 10;
  bytes[2] = static_cast<char>(0x81 + number % 126);
  number /= 126;
  bytes[1] = static_cast<char>(0x30 + number % 10);
  bytes[0] = static_cast<char>(0x81 + number / 10);
  out.append(bytes, 4);
}

// The character of a basic-plane sequence number below kFourByteCount.
char32_t BasicCharacter(uint32_t number) {
  const auto* run = std::upper_bound(
      std::begin(gb18030::kFourByteRuns), std::end(gb18030::kFourByteRuns), number,
      [](uint32_t value, const gb18030::FourByteRun& r) { return value < r.linear; });
  --run;  // the first run starts at 0
  return run->character + (number - run->linear);
}

// The sequence number of a basic-plane character, or -1 when GB18030 gives it
// two bytes.
int32_t BasicNumber(char32_t character) {
  const auto* begin = std::begin(gb18030::kFourByteRuns);
  const auto* end = std::end(gb18030::kFourByteRuns);
  const auto* run = std::upper_bound(
      begin, end, character,
      [](char32_t value, const gb18030::FourByteRun& r) { return value < r.character; });
  if (run == begin) return -1;
  uint32_t runEnd = run == end ? gb18030::kFourByteCount : run->linear;
  --run;
  uint32_t number = run->linear + (character - run->character);
  return number < runEnd ? static_cast<int32_t>(number) : -1;
}

// A character that 936 has not, written as a four-byte sequence; false when
// GB18030 has none for it either.
bool AppendFourByte(std::string& out, char32_t character) {
  if (character >= 0x10000) {
    AppendSequence(out, kSupplementaryStart + (character - 0x10000));
    return true;
  }
  for (const auto& moved : gb18030::kMovedCharacters) {
    if (moved.character == character) character = moved.privateUse;
  }
  int32_t number = BasicNumber(character);
  if (number < 0) return false;
  AppendSequence(out, static_cast<uint32_t>(number));
  return true;
}

// The character of a four-byte sequence, or U+FFFD for a number GB18030 does
// not use.
char32_t FourByteCharacter(uint32_t number) {
  if (number >= kSupplementaryStart && number < kSupplementaryStart + 0x100000)
    return 0x10000 + (number - kSupplementaryStart);
  if (number >= gb18030::kFourByteCount) return 0xFFFD;
  char32_t character = BasicCharacter(number);
  for (const auto& moved : gb18030::kMovedCharacters) {
    if (moved.privateUse == character) return moved.character;
  }
  return character;
}

void AppendUtf16(std::wstring& out, char32_t character) {
  if (character < 0x10000) {
    out += static_cast<wchar_t>(character);
    return;
  }
  character -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (character >> 10));
  out += static_cast<wchar_t>(0xDC00 + (character & 0x3FF));
}

void AppendSystem936(std::wstring& out, const char* bytes, int length) {
  out +=
      SystemToWide(std::string_view(bytes, static_cast<size_t>(std::max(length, 0))), kGbkCodePage);
}

bool IsAscii(wchar_t c) { return c < 0x80; }

// Code page 936 through the system, strictly: appends the text's bytes when
// every character has them and they read back as the same text (the system
// writes U+F8F5 as FF, which reads as no character at all).
bool AppendStrict936(std::string& out, std::wstring_view text) {
  if (std::all_of(text.begin(), text.end(), IsAscii)) {
    out.append(text.begin(), text.end());  // the same in every code page here
    return true;
  }
  const int length = static_cast<int>(text.size());
  BOOL defaulted = FALSE;
  int size = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr,
                                 0, nullptr, &defaulted);
  // None at all: the system cannot write code page 936 (a character it
  // lacks is written as a default, with `defaulted` set).
  if (size <= 0) {
    throw Exception(ResultText("The system cannot convert to code page 936", GetLastError()));
  }
  if (defaulted) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size,
                      nullptr, nullptr);
  std::wstring back;
  AppendSystem936(back, bytes.data(), size);
  if (back != text) return false;
  out += bytes;
  return true;
}

}  // namespace

std::wstring SystemToWide(std::string_view bytes, unsigned codePage) {
  std::wstring wide;
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    wide.assign(bytes.begin(), bytes.end());
    return wide;
  }
  const int length = static_cast<int>(bytes.size());
  // The size first, then the text; either failing is the same failure.
  if (const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
      size > 0) {
    wide.resize(static_cast<size_t>(size));
    if (MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), size) == size) {
      return wide;
    }
  }
  throw Exception(ResultText(
      ("The system cannot convert code page " + std::to_string(codePage)).c_str(), GetLastError()));
}

const char* NextChar(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  if (!u[0]) return p;
  if (!IsLead(u[0])) return p + 1;
  if (IsTrail(u[1])) return p + 2;
  // Each byte is tested before the next is read: none lies past a zero.
  if (IsDigit(u[1]) && IsLead(u[2]) && IsDigit(u[3])) return p + 4;
  return p + 1;
}

std::wstring AnsiToWide(const AnsiString& text) {
  std::wstring wide;
  const char* start = text.c_str();
  const char* end = start + text.Length();
  // Runs of 936 characters go to the system at once; four-byte sequences
  // between them are read here.
  const char* run = start;
  for (const char* p = start; p < end;) {
    const char* next = *p ? NextChar(p) : p + 1;
    if (next - p == 4) {
      AppendSystem936(wide, run, static_cast<int>(p - run));
      AppendUtf16(wide,
                  FourByteCharacter(SequenceNumber(reinterpret_cast<const unsigned char*>(p))));
      run = next;
    }
    p = next;
  }
  AppendSystem936(wide, run, static_cast<int>(end - run));
  return wide;
}

AnsiString WideToAnsi(std::wstring_view text) {
  std::string bytes;
  // The usual case, a text that 936 holds whole, in one call.
  if (AppendStrict936(bytes, text)) return AnsiString(std::move(bytes));
  for (size_t i = 0; i < text.size();) {
    size_t units = 1;
    char32_t character = text[i];
    if (character >= 0xD800 && character <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      character = 0x10000 + ((character - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      units = 2;
    }
    bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (surrogate ||
        (!AppendStrict936(bytes, text.substr(i, units)) && !AppendFourByte(bytes, character)))
      bytes += '?';
    i += units;
  }
  return AnsiString(std::move(bytes));
}
