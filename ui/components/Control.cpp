/*
 * Keeps a control's place in its parent, its bounds, alignment, hint and visibility. Every change
 * that moves or shows a control invalidates its old and its new rectangle on the parent's window,
 * so both areas repaint. A bounds change on an aligned control, or a change of alignment, makes
 * the parent lay out its children again.
 */
#include "ui/components/Control.h"

#include "ui/components/WinControl.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    // Invalidated before leaving, while parent_ still names the window that shows the old area.
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    Invalidate();
  }
}

void TControl::StoreBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Once for the old rectangle, once for the new one, so the place it left is repainted as well.
  Invalidate();
  StoreBounds(left, top, width, height);
  Invalidate();
  // An aligned control's bounds are the parent's to set, so the parent lays its children out
  // again.
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

void TControl::ChangeScale(int m, int d) {
  // Both edges scale, so that controls that meet still meet.
  int left = MulDiv(left_, m, d), top = MulDiv(top_, m, d);
  SetBounds(left, top, MulDiv(left_ + width_, m, d) - left, MulDiv(top_ + height_, m, d) - top);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->AlignControls();
}

void TControl::SetHint(const AnsiString& hint) {
  hint_ = hint;
  HintChanged();
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  HintChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  Invalidate();
  visible_ = visible;
  Invalidate();
}

void TControl::Click() { OnClick(this); }

void TControl::Invalidate() {
  // No parent window yet: there is nothing on the screen to repaint.
  if (!parent_ || !parent_->HandleAllocated()) return;
  RECT bounds = BoundsRect();
  // Fails only for a parent window that is gone, which shows nothing.
  InvalidateRect(parent_->Handle(), &bounds, FALSE);
}
