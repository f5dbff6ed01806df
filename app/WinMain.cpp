#include <windows.h>

#include "app/DllSearch.h"
#include "app/Entry.h"
#include "app/SingleInstance.h"
#include "app/UnitMain.h"
#include "ui/components/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();  // before anything else is loaded
  // Let go when WinMain returns: after the run, whose end takes the windows
  // with it, so that a start waiting for this client finds none of them.
  UniqueClientClaim claim;
  if (HandOverToRunningClient(claim)) return 0;
  return RunProgram([] { Application->CreateForm(FormMain); });
}
