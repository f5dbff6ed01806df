#pragma once
// The program's own 8-bit code page, the same on every system whatever its
// ANSI code page: code page 936 as the system converts it, extended by
// GB18030's four-byte sequences for every character that 936 lacks. The
// program's Chinese texts keep their 936 bytes, and any text the system hands
// over (a path may hold any character) comes back whole. The layer converts
// at every call into Windows and calls the wide function, so that no text
// passes through the system's ANSI code page.

#include <string>
#include <string_view>

#include "ui/text/AnsiString.h"

// The code page whose two-byte characters the program's code page keeps.
constexpr unsigned kGbkCodePage = 936;

// The text in UTF-16. Throws Exception when the system cannot convert code
// page 936 (ASCII never needs it).
std::wstring AnsiToWide(const AnsiString& text);
// UTF-16 in the program's code page. A lone surrogate, which is no
// character, becomes "?". Throws Exception when the system cannot convert
// code page 936.
AnsiString WideToAnsi(std::wstring_view text);

// Bytes of the system's code page `codePage` in UTF-16, through the system;
// ASCII passes without it. Throws Exception when the system cannot convert
// them (the code page is not installed), rather than lose the text.
std::wstring SystemToWide(std::string_view bytes, unsigned codePage);

// The start of the character after the one at `p`: one, two or four bytes
// on, never past the terminating zero. A lead byte without a valid trail is a
// character of its own.
const char* NextChar(const char* p);
