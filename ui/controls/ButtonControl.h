#pragma once
// A windowed button the layer draws itself. It follows the pointer (hover),
// a left press on it, released over it, is a click, and the second press of
// a double-click is ignored. A TabStop button is reached by Tab, takes the
// keyboard focus and is pressed by Space or Enter; the others take no focus
// and no keys. Screen readers see a push button named by AccessibleName,
// which they can press (ButtonAccessible).

#include "ui/win/ComPtr.h"
#include "ui/components/WinControl.h"

class ButtonAccessible;

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);
  ~TButtonControl() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);

  // The pointer is over it; it is held down (pressed, and the pointer over
  // it, or Space held while it has the focus).
  bool Hovered() const { return hover_; }
  bool Down() const { return (pressed_ && hover_) || keyDown_; }
  bool Focused() const;

  // What a screen reader calls it.
  virtual AnsiString AccessibleName() const = 0;

  // Clicks the button once the messages already queued are handled, as a
  // press and release on it would, unless it is disabled by then. False when
  // it has no window to queue the click to.
  bool PostClick();

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  // The look follows a change of state (hover, pressed, enabled, focus).
  virtual void StateChanged() { Invalidate(); }

 private:
  void SetState(bool hover, bool pressed);
  bool Inside(LPARAM point) const;
  void KeyDown(TMessage& message);
  void DropAccessible();

  bool enabled_ = true;
  bool tabStop_ = false;
  bool hover_ = false;
  bool pressed_ = false;
  bool keyDown_ = false;
  bool tracking_ = false;
  // Made when a screen reader first asks; it belongs to the current window.
  ComPtr<ButtonAccessible> accessible_;
};
