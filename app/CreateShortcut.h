#pragma once
// The shortcut writer of the main form's unit.

#include <shlobj.h>

#include "ui/text/AnsiString.h"
#include "ui/win/ComPtr.h"

// Writes the shell link folder\name.lnk pointing at `target` (empty target:
// nothing is written). An empty name becomes the target's file name without
// its extension. Missing folders are created first. Failures are silent.
void CreateShortcut(AnsiString target, AnsiString name, AnsiString folder);

// A new shell link object pointing at `target` (in double quotes, which the
// shell strips), described by `description`, shown normally; empty when the
// object cannot be made. COM must be initialised on the calling thread.
ComPtr<IShellLinkW> MakeShellLink(const AnsiString& target, const AnsiString& description);
