#pragma once
// A windowed picture button. It shows one picture by state: PicIdle, PicUp
// while the pointer is over it, PicDown while pressed, PicDsbld when
// disabled (an unset picture falls back to PicIdle), drawn unscaled at its
// top-left corner, and it always has the size of the picture it shows.
// No tab stop, no keys; Hint shows as a tooltip and names it for screen
// readers.

#include "ui/controls/ButtonControl.h"
#include "ui/graphics/Picture.h"

class TEzRgnBtn : public TButtonControl {
 public:
  explicit TEzRgnBtn(TComponent* owner) : TButtonControl(owner) {}

  TPicture PicIdle, PicUp, PicDown, PicDsbld;
  // For a caption; the buttons here have none.
  TFont Font;
  // Call after loading a new picture into one of the four.
  void PicturesChanged();

  // What the button shows now.
  const TPicture& ShownPicture() const;

  AnsiString AccessibleName() const override { return Hint(); }

  // Moves the button; its size stays that of the picture shown, if any.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void StateChanged() override { PicturesChanged(); }
  void PaintWindow(HDC dc) override;
};
