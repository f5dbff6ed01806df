#pragma once
// File-system helpers for tests that write into folders of their own; paths
// are in the program's code page, as the layer's are.

#include <string>
#include <vector>

#include "ui/text/AnsiString.h"

bool IsFile(const AnsiString& path);
bool IsFolder(const AnsiString& path);
// The names in a folder, without "." and "..".
std::vector<std::string> Entries(const AnsiString& dir);
// Removes a folder and everything in it.
void RemoveTree(const AnsiString& dir);
// A new, empty folder in the user's temporary folder, named after `prefix`,
// this process and a count of the calls; empty when it cannot be made.
AnsiString MakeFreshFolder(const char* prefix);
// Creates the empty file `path`; false when it exists already or cannot be made.
bool MakeEmptyFile(const AnsiString& path);
