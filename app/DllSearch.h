#pragma once
// The process's own DLL search, narrowed at the start of the program to the
// system folder: what the program and the system's DLLs on its behalf load
// by bare name afterwards comes from there alone.

void RestrictDllSearch();
