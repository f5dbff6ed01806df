#pragma once
// How the program loads a DLL at run time: from the system folder, by its full
// path, or, for the common controls that its manifest binds, through that
// binding. A bare name is looked for in the program's own folder first (for
// any DLL that is not one of Windows' known DLLs), where whoever can drop a
// file beside the program, as a web page can in a downloads folder, would
// have their code run with the user's rights.

#include <windows.h>

#include "ui/win/Scoped.h"

// The system's DLL `name` (a file name, e.g. L"oleacc.dll"); empty when the
// system has none or it cannot be loaded.
UniqueModule LoadSystemLibrary(const wchar_t* name);

// The common controls, their classes registered: the version the program's
// manifest binds (6), or, on a system without the search flags (XP), the
// system folder's; empty when they cannot be loaded.
UniqueModule LoadCommonControls();
