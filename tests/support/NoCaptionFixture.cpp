/*
 * Builds the test form's panels at fixed starting places. It also gives three readers of geometry:
 * where the system has a window, where the layer records a control, and the screen's work area.
 * Tests compare WindowBox with StoredBox to see whether the system and the layer agree.
 */
#include "tests/support/NoCaptionFixture.h"

namespace nocaption_test {

namespace {

TPanel* MakePanel(TForm* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* panel = new TPanel(owner);
  panel->SetBounds(left, top, width, height);
  panel->SetParent(parent);
  return panel;
}

}  // namespace

NoCaptionTestForm::NoCaptionTestForm(TComponent* owner) : TForm(owner) {
  SetBounds(kLeft, kTop, kWidth, kHeight);
  TitleBar = MakePanel(this, this, 0, 0, kWidth, kTitleHeight);
  // alTop keeps the title bar at the top and spanning the client width.
  TitleBar->SetAlign(alTop);
  CloseButton = MakePanel(this, TitleBar, kCloseLeft, kButtonTop, kButtonWidth, 19);
  MinButton = MakePanel(this, TitleBar, kMinLeft, kButtonTop, kButtonWidth, 19);
  MaxButton = MakePanel(this, TitleBar, kMaxLeft, kButtonTop, kButtonWidth, 19);
  ExtraControl = MakePanel(this, TitleBar, kExtraLeft, kButtonTop, kExtraWidth, 19);
  // Example: 270 - 25 = 245 pixels for the side edges, which start just under the title bar.
  const int bodyHeight = kHeight - kTitleHeight;
  LeftEdge = MakePanel(this, this, 0, kTitleHeight, 4, bodyHeight);
  // 456 - 4 = 452 is the right edge's left side.
  RightEdge = MakePanel(this, this, kWidth - 4, kTitleHeight, 4, bodyHeight);
  // The bottom edge covers the lowest 4 pixels of both side edges (266 to 270).
  BottomEdge = MakePanel(this, this, 0, kHeight - 4, kWidth, 4);
  // Makes the form's window now, so tests can read system positions at once.
  Handle();
}

Box WindowBox(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Turns the screen rectangle into position plus width and height.
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

Box StoredBox(const TControl& control) {
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

RECT WorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace nocaption_test
