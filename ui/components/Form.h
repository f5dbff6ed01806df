#pragma once
// Forms: top-level windows owned by the application's window (or by their
// PopupParent), created invisible and shown by the application's message
// loop (the main form) or by Show. Borderless forms (BorderWidth gives them
// a strip in their Color around the client area), or the system's sizeable
// frame with a caption.

#include "ui/components/WinControl.h"

enum TPosition { poDesigned, poDesktopCenter };
enum TFormBorderStyle { bsNone, bsSizeable };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const AnsiString& Caption() const { return caption_; }
  void SetCaption(const AnsiString& caption);

  // The form's font: the parent font of its controls and the measure by
  // which its form definition is scaled.
  TFont Font;
  TPosition Position = poDesigned;
  // Both are read when the form's window is made.
  TFormBorderStyle BorderStyle = bsNone;
  // The form whose window owns this one: it goes to the taskbar with it and
  // stays above it. Without one, the application's window owns the form.
  TForm* PopupParent = nullptr;

  TNotifyEvent OnDestroy;

  // Shows and paints the form. The first time, its controls' FormShowing
  // comes before, and their FormShown once the paint has reached the screen;
  // when that throws, the form leaves the screen before the exception goes
  // on.
  void Show();
  // A form made visible gets its window then and there.
  void SetVisible(bool visible) override;
  // Closes the form; closing the main form ends the message loop, and the
  // forms it owns leave the screen at once (Release).
  void Close();
  // Hides the form now and frees it once the application's loop has
  // finished the message in which it is called (FreeWhenUnwound): for a
  // form that ends from inside one of its handlers, or from inside a call of
  // a control it holds.
  void Release();

  // Places the form by its Position; the form definition reader calls it once
  // everything is loaded.
  void ApplyPosition();

  void BeforeDestruction() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  // Tab and Shift+Tab move the keyboard focus between the form's tab stops,
  // where a control inside has not taken the key for itself.
  bool PreTranslateMessage(MSG& msg) override;

 private:
  AnsiString caption_;
  bool shown_ = false;
};
