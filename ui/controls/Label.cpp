/*
 * Draws the caption as one line, converted from the 8-bit code page to UTF-16, with no prefix
 * handling. It uses the label's own font, or the nearest owning form's font when ParentFont is
 * set.
 */
#include "ui/controls/Label.h"

#include "ui/text/CodePage.h"
#include "ui/components/Form.h"
#include "ui/win/Scoped.h"

void TLabel::SetCaption(const AnsiString& caption) {
  caption_ = caption;
  Invalidate();
}

void TLabel::ChangeScale(int m, int d) {
  TControl::ChangeScale(m, d);
  // An inherited font belongs to the form, so only the label's own font is scaled here; e.g.
  // Height -12 with m=4, d=3 becomes -16.
  if (!ParentFont) Font.Height = MulDiv(Font.Height, m, d);
}

void TLabel::Paint(HDC dc) {
  const TFont* font = &Font;
  if (ParentFont) {
    for (TComponent* up = Owner(); up; up = up->Owner()) {
      if (auto* form = dynamic_cast<TForm*>(up)) {
        font = &form->Font;
        break;
      }
    }
  }
  UniqueGdi<HFONT> handle(font->Create());
  ScopedSelect selected(dc, handle.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(font->Color));
  RECT bounds = BoundsRect();
  std::wstring text = AnsiToWide(caption_);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
}
