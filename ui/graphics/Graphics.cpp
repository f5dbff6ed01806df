#include "ui/graphics/Graphics.h"

#include <cwchar>

#include "ui/text/CodePage.h"
#include "ui/win/Scoped.h"

COLORREF ColorToRGB(TColor color) {
  if (color < 0) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

namespace {

// The character set the system is asked for. ANSI_CHARSET in a definition
// means the character set of the program's 8-bit code page, as it did on the
// Chinese system the forms were designed on, where the ANSI code page is 936:
// there the fonts it gives have the glyphs of the program's texts. Elsewhere
// ANSI_CHARSET gives Latin fonts, so the system is asked for GB2312_CHARSET,
// which it answers with the same font as the Chinese system does.
BYTE RequestedCharset(BYTE charset) {
  return charset == ANSI_CHARSET && GetACP() != kGbkCodePage ? GB2312_CHARSET : charset;
}

}  // namespace

HFONT TFont::Create() const {
  LOGFONTW font{};
  font.lfHeight = Height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = RequestedCharset(Charset);
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  std::wcsncpy(font.lfFaceName, AnsiToWide(Name).c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

int TFont::TextHeight() const {
  ScopedGetDC screen(nullptr);
  UniqueGdi<HFONT> font(Create());
  ScopedSelect selected(screen.get(), font.get());
  SIZE size{};
  // Unmeasured, the height is 0, which the form reader takes as the
  // designed one: the form keeps its designed size.
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  return size.cy;
}
