#pragma once
// A push button with a caption, drawn flat: a face in Color (HotColor while
// the pointer is over it, DownColor while held), a one-pixel frame, the
// caption centred in Font (its colour lighter, HotFontColor, while hovered)
// and a focus rectangle while it has the keyboard focus. A tab stop unless
// told otherwise; screen readers read its caption.

#include "ui/controls/ButtonControl.h"
#include "ui/graphics/Graphics.h"

class TFlatButton : public TButtonControl {
 public:
  explicit TFlatButton(TComponent* owner);

  const AnsiString& Caption() const { return caption_; }
  void SetCaption(const AnsiString& caption);

  TFont Font;
  TColor HotColor = clBtnFace;
  TColor DownColor = clBtnFace;
  TColor FrameColor = clWindowText;
  TColor HotFontColor = clWindowText;
  TColor DisabledFontColor = clWindowText;

  AnsiString AccessibleName() const override { return caption_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;

 private:
  AnsiString caption_;
};
