// Never run: a program that imports a DLL of Windows that is not one of its
// known DLLs (the themes library), which the import check must refuse.

#include <windows.h>
#include <uxtheme.h>

int main() { return IsThemeActive() ? 0 : 1; }
