/*
 * Keeps the image's size and repaint in step with its picture and settings; with AutoSize on and a
 * picture loaded, the bounds follow the picture.
 */
#include "ui/controls/Image.h"

void TImage::PictureChanged() {
  if (autoSize_ && !picture_.Empty()) {
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  }
  Invalidate();
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Invalidate();
}

void TImage::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  // Applies the new setting to the picture already loaded.
  PictureChanged();
}

void TImage::Paint(HDC dc) {
  if (picture_.Empty()) return;
  RECT dest{Left(), Top(), Left() + picture_.Width(), Top() + picture_.Height()};
  if (stretch_) dest = BoundsRect();
  picture_.Draw(dc, dest);
}
