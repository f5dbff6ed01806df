#include "ui/controls/EzRgnBtn.h"

const TPicture& TEzRgnBtn::ShownPicture() const {
  const TPicture* shown = &PicIdle;
  if (!Enabled()) {
    shown = &PicDsbld;
  } else if (Down()) {
    shown = &PicDown;
  } else if (Hovered()) {
    shown = &PicUp;
  }
  return shown->Empty() ? PicIdle : *shown;
}

void TEzRgnBtn::SetBounds(int left, int top, int width, int height) {
  const TPicture& shown = ShownPicture();
  if (!shown.Empty()) {
    width = shown.Width();
    height = shown.Height();
  }
  TButtonControl::SetBounds(left, top, width, height);
}

void TEzRgnBtn::PicturesChanged() {
  // The size follows the picture at once, so that whoever lays the button out
  // sees its real width.
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TEzRgnBtn::PaintWindow(HDC dc) {
  const TPicture& shown = ShownPicture();
  if (shown.Empty()) {
    TButtonControl::PaintWindow(dc);
    return;
  }
  RECT dest{0, 0, shown.Width(), shown.Height()};
  shown.Draw(dc, dest);
}
