#pragma once
// The DLL itself: the module handle, and the count of its objects that live
// (DllCanUnloadNow answers S_FALSE while there are any).

#include <windows.h>

HINSTANCE ModuleInstance();
void ObjectMade();
void ObjectGone();
