#pragma once
// A frameless form laid out as the program's caption-less windows are, and
// where the system and the layer have windows, for the tests of
// TNoCaptionForm.

#include <windows.h>

#include <ostream>

#include "ui/components/Form.h"
#include "ui/controls/Panel.h"

namespace nocaption_test {

// 456x270 at (100,100), no border: a 25-pixel title bar (alTop) holding
// three 33-pixel buttons and a 50-pixel extra control, all placed away from
// where the controller puts them, and 4-pixel edge panels at the left,
// right and bottom of the body. Its windows exist once it is made.
class NoCaptionTestForm : public TForm {
 public:
  static constexpr int kLeft = 100, kTop = 100, kWidth = 456, kHeight = 270;
  static constexpr int kTitleHeight = 25, kButtonWidth = 33, kExtraWidth = 50, kButtonTop = 3;
  // Where the buttons are before anything lays them out.
  static constexpr int kCloseLeft = 0, kMinLeft = 40, kMaxLeft = 80, kExtraLeft = 120;

  explicit NoCaptionTestForm(TComponent* owner);

  TPanel* TitleBar;
  TPanel* CloseButton;
  TPanel* MinButton;
  TPanel* MaxButton;
  TPanel* ExtraControl;
  TPanel* LeftEdge;
  TPanel* RightEdge;
  TPanel* BottomEdge;
};

// A window's place and size, in the parent's client (for a form: screen)
// coordinates.
struct Box {
  int Left, Top, Width, Height;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.Left << "," << box.Top << " " << box.Width << "x" << box.Height << ")";
  }
};
// Where the system has the window.
Box WindowBox(HWND window);
// Where the layer thinks the control is.
Box StoredBox(const TControl& control);
// The system's work area.
RECT WorkArea();

}  // namespace nocaption_test
