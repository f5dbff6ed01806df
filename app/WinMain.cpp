#include <windows.h>

#include "app/DllSearch.h"
#include "app/Entry.h"
#include "app/SingleInstance.h"
#include "app/UnitMain.h"
#include "ui/components/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();  // before anything else is loaded
  if (RunningClientBroughtToFront()) return 0;
  return RunProgram([] { Application->CreateForm(FormMain); });
}
