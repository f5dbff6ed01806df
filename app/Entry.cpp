#include "app/Entry.h"

#include "ui/components/Application.h"

const char kApplicationTitle[] = "MURAVA电台";

int RunProgram(void (*createMainForm)()) {
  try {
    Application->Initialize();
    Application->SetTitle(kApplicationTitle);
    createMainForm();
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(exception);
  } catch (...) {
    // Anything else is shown as the layer's own exception, without a text.
    try {
      throw Exception(AnsiString());
    } catch (Exception& exception) {
      Application->ShowException(exception);
    }
  }
  // The end of the run: the forms, their windows and OLE go now, while the
  // program still runs, not when its static objects go after WinMain.
  Application->Shutdown();
  return 0;
}
