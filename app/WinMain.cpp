#include <windows.h>

#include "app/Entry.h"
#include "app/SingleInstance.h"
#include "app/UnitMain.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (RunningClientBroughtToFront()) return 0;
  return RunProgram([] { Application->CreateForm(FormMain); });
}
