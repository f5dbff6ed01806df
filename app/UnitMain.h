#pragma once
// The main window: a borderless, dark frame around the service's web page,
// with a title bar that drags it and two title buttons (minimize, close).

#include "nocaption/NoCaptionForm.h"
#include "ui/CppWebBrowser.h"
#include "ui/EzRgnBtn.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"

class TFormMain : public TForm {
 public:  // bound by name from the form definition (UnitMain.form)
  TPanel* PanelTitle;
  TImage* Image1;
  TLabel* Label9;
  TEzRgnBtn* EzRgnBtnMin;
  TEzRgnBtn* EzRgnBtnClose;
  TCppWebBrowser* CppWebBrowser;
  TImage* Image2;
  void FormDestroy(TObject* Sender);

 private:
  TNoCaptionForm* FNoCaption = nullptr;

 public:
  explicit TFormMain(TComponent* Owner);

  // The constructor's steps, in their order, each with its name.
  using TConstructionStep = void (TFormMain::*)();
  struct TNamedStep {
    const char* Name;
    TConstructionStep Run;
  };
  static const TNamedStep ConstructionSteps[4];

 protected:
  // Hands each construction step to `run`, which runs it (the benchmark's
  // profile times them one by one).
  using TStepRunner = void (*)(TFormMain& form, const TNamedStep& step);
  TFormMain(TComponent* Owner, TStepRunner run);

  void WndProc(TMessage& message) override;

 private:
  void ReadDefinition();
  void AttachFrameController();
  void OpenStartPage();
  void CheckDesktopShortcut();
};

extern TFormMain* FormMain;

// The service's host, and the page the window opens at start.
extern const wchar_t kServiceHost[];
std::wstring StartUrl();
