#include "app/Entry.h"

#include "ui/components/Application.h"

const char kApplicationTitle[] = "MURAVA电台";

int RunProgram(void (*createMainForm)()) {
  try {
    Application->Initialize();
    Application->SetTitle(kApplicationTitle);
    createMainForm();
    Application->Run();
  } catch (...) {
    // As an exception that escapes a handler in the loop is: the silent
    // abort shows nothing, any other its message (none for an exception
    // that has none).
    Application->HandleException(Application);
  }
  // The end of the run: the forms, their windows and OLE go now, while the
  // program still runs, not when its static objects go after WinMain.
  Application->Shutdown();
  return 0;
}
