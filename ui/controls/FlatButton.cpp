/*
 * Paints the button from the state TButtonControl keeps (Down, Hovered, Enabled, Focused) and
 * keeps the window's text equal to the caption, whether the window exists now or is made later.
 */
#include "ui/controls/FlatButton.h"

#include "ui/text/CodePage.h"
#include "ui/win/Scoped.h"

// Set before any window exists, so CreateParams adds WS_TABSTOP.
TFlatButton::TFlatButton(TComponent* owner) : TButtonControl(owner) { SetTabStop(true); }

void TFlatButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  // The window's text is the caption, as for a system button: what other
  // programs read of it.
  params.Caption = caption_;
}

void TFlatButton::SetCaption(const AnsiString& caption) {
  caption_ = caption;
  // A window made later takes the caption from CreateParams instead.
  if (HandleAllocated()) SetWindowTextW(Handle(), AnsiToWide(caption_).c_str());
  Invalidate();
}

void TFlatButton::PaintWindow(HDC dc) {
  RECT area{0, 0, ClientWidth(), ClientHeight()};
  // Down comes before Hovered: a held button shows DownColor.
  TColor face = Down() ? DownColor : Hovered() ? HotColor : Color();
  UniqueGdi<HBRUSH> frame(CreateSolidBrush(ColorToRGB(FrameColor)));
  FillRect(dc, &area, frame.get());
  RECT inside = area;
  // The frame brush fills everything; the face, one pixel smaller on each side, leaves a one-pixel
  // frame.
  InflateRect(&inside, -1, -1);
  UniqueGdi<HBRUSH> fill(CreateSolidBrush(ColorToRGB(face)));
  FillRect(dc, &inside, fill.get());

  UniqueGdi<HFONT> font(Font.Create());
  ScopedSelect selected(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  TColor text = !Enabled() ? DisabledFontColor : Hovered() ? HotFontColor : Font.Color;
  SetTextColor(dc, ColorToRGB(text));
  std::wstring caption = AnsiToWide(caption_);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (Focused()) {
    // The focus rectangle sits three pixels in from the edge.
    InflateRect(&inside, -2, -2);
    SetTextColor(dc, ColorToRGB(text));
    DrawFocusRect(dc, &inside);
  }
}
