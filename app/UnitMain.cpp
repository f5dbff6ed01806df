#include "app/UnitMain.h"

#include <shlobj.h>

#include "app/CreateShortcut.h"
#include "src/PlusFile.h"
#include "ui/Application.h"
#include "ui/FileUtils.h"
#include "ui/FormReader.h"

TFormMain* FormMain;

const wchar_t kServiceHost[] = L"murava.example";

std::wstring StartUrl() { return std::wstring(L"http://") + kServiceHost + L"/client.aspx"; }

namespace {

const TPublished kPublished[] = {
    PublishedField<&TFormMain::PanelTitle>("PanelTitle"),
    PublishedField<&TFormMain::Image1>("Image1"),
    PublishedField<&TFormMain::Label9>("Label9"),
    PublishedField<&TFormMain::EzRgnBtnMin>("EzRgnBtnMin"),
    PublishedField<&TFormMain::EzRgnBtnClose>("EzRgnBtnClose"),
    PublishedField<&TFormMain::CppWebBrowser>("CppWebBrowser"),
    PublishedField<&TFormMain::Image2>("Image2"),
    PublishedHandler<&TFormMain::FormDestroy>("FormDestroy"),
};

// The name of the shortcut on the desktop.
const char kShortcutName[] = "MURAVA电台";

}  // namespace

const TFormMain::TNamedStep TFormMain::ConstructionSteps[4] = {
    {"form_definition", &TFormMain::ReadDefinition},
    {"caption_controller", &TFormMain::AttachFrameController},
    {"navigate", &TFormMain::OpenStartPage},
    {"shortcut_check", &TFormMain::CheckDesktopShortcut},
};

TFormMain::TFormMain(TComponent* Owner)
    : TFormMain(Owner, [](TFormMain& form, const TNamedStep& step) { (form.*step.Run)(); }) {}

TFormMain::TFormMain(TComponent* Owner, TStepRunner run) : TForm(Owner) {
  for (const TNamedStep& step : ConstructionSteps) run(*this, step);
}

void TFormMain::ReadDefinition() { ReadFormDefinition(*this, "TFormMain", kPublished); }

void TFormMain::AttachFrameController() {
  FNoCaption = new TNoCaptionForm(this, false, PanelTitle, nullptr, nullptr, nullptr);
  FNoCaption->SetTitleButtons(EzRgnBtnClose, EzRgnBtnMin, nullptr, nullptr, true);
}

void TFormMain::OpenStartPage() {
  VARIANT omitted = EmptyParam();
  CppWebBrowser->Navigate(StartUrl().c_str(), &omitted, &omitted, &omitted, &omitted);
}

// A shortcut on the desktop, written again whenever it is missing.
void TFormMain::CheckDesktopShortcut() {
  AnsiString desktop = GetSpecialFolderPath(CSIDL_DESKTOP);
  if (desktop.IsEmpty()) return;
  if (FileExists(desktop + "\\" + kShortcutName + ".lnk")) return;
  CreateShortcut(Application->ExeName(), kShortcutName, desktop);
}

void TFormMain::WndProc(TMessage& message) {
  // The layout is fixed and there is no maximize control: the window refuses
  // the system's maximize, whether it comes as a command (a double-click on
  // the caption strip, a menu, another program's WM_SYSCOMMAND) or as a show
  // state (another program's ShowWindow or SetWindowPlacement), which the
  // system marks on the style before it moves the window.
  switch (message.Msg) {
    case WM_SYSCOMMAND:
      if (SysCommand(message.WParam) == SC_MAXIMIZE) {
        message.Result = 0;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGING: {
      HWND window = Handle();
      LONG style = GetWindowLongW(window, GWL_STYLE);
      if (style & WS_MAXIMIZE) {
        SetWindowLongW(window, GWL_STYLE, style & ~WS_MAXIMIZE);
        reinterpret_cast<WINDOWPOS*>(message.LParam)->flags |= SWP_NOMOVE | SWP_NOSIZE;
      }
      break;
    }
  }
  TForm::WndProc(message);
}

void TFormMain::FormDestroy(TObject*) {
  delete FNoCaption;
  FNoCaption = nullptr;
}
