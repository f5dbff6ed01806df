#include "ui/components/Form.h"

#include "ui/components/Application.h"
#include "ui/text/CodePage.h"

TForm::TForm(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

TForm::~TForm() { Application->Forget(this); }

void TForm::BeforeDestruction() { OnDestroy(this); }

void TForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Style = (BorderStyle == bsSizeable ? WS_OVERLAPPEDWINDOW : WS_POPUP) | WS_CLIPCHILDREN |
                 WS_CLIPSIBLINGS;
  params.WndParent = PopupParent ? PopupParent->Handle() : Application->Handle();
  params.Caption = caption_;
}

void TForm::Release() {
  SetVisible(false);
  Application->FreeWhenUnwound(this);
}

void TForm::SetCaption(const AnsiString& caption) {
  caption_ = caption;
  if (HandleAllocated()) SetWindowTextW(Handle(), AnsiToWide(caption_).c_str());
}

void TForm::ApplyPosition() {
  if (Position != poDesktopCenter) return;
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  SetBounds(left + (width - Width()) / 2, top + (height - Height()) / 2, Width(), Height());
}

void TForm::SetVisible(bool visible) {
  if (visible) Handle();
  TWinControl::SetVisible(visible);
}

void TForm::Show() {
  // Shown once, activated: Wine maps a window first shown without activation
  // as one no window manager looks after, and remaps it on its first drag,
  // losing the drag's mouse capture.
  HWND window = Handle();
  if (!shown_) NotifyFormShowing();
  TControl::SetVisible(true);
  ShowWindow(window, SW_SHOWNORMAL);  // gives the window's last state, not a failure
  UpdateWindow(window);               // fails only for a window that is gone
  // The system may keep another program in front (its foreground rules):
  // the form is on the screen all the same.
  SetForegroundWindow(window);
  if (shown_) return;
  shown_ = true;
  // The paint goes to the screen now, not when the thread next waits: the
  // frame is seen while the controls make what they left for later. (Its
  // result tells of the drawing calls, which are the paint's to decide.)
  GdiFlush();
  try {
    NotifyFormShown();
  } catch (...) {
    SetVisible(false);
    throw;
  }
}

void TForm::Close() {
  if (Application->MainForm() != this) {
    SetVisible(false);
    return;
  }
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    if (auto* owned = dynamic_cast<TForm*>(Components(i))) owned->Release();
  }
  Application->Terminate();
}

bool TForm::PreTranslateMessage(MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  HWND form = Handle();
  // From the control that has the focus; from the start when the form itself
  // has it.
  HWND focus = GetFocus();
  HWND from = focus && focus != form && IsChild(form, focus) ? focus : nullptr;
  HWND next = GetNextDlgTabItem(form, from, GetKeyState(VK_SHIFT) < 0);
  // No tab stop at all: the key is not the form's.
  if (!next || !(GetWindowLongW(next, GWL_STYLE) & WS_TABSTOP)) return false;
  SetFocus(next);  // a tab stop that cannot take the focus keeps the old one
  return true;
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SYSCOMMAND:
      // The main form minimizes the whole application; its window owns us.
      if (SysCommand(message.WParam) == SC_MINIMIZE && Application->MainForm() == this) {
        Application->Minimize();
        message.Result = 0;
        return;
      }
      break;
    case WM_CLOSE:
      Close();
      message.Result = 0;
      return;
  }
  TWinControl::WndProc(message);
}
