#pragma once
// Path names the system gives, of any length: a module's file (the program's own among them) and the full
// form of a path.

#include <windows.h>

#include <string>

// The file of a loaded module, the program's own for null; empty when the system cannot tell it
// (GetLastError says why).
std::wstring ModuleFilePath(HMODULE module);
// The program's own file, or empty text as above.
std::wstring ProgramPath();
// The path made absolute against the working folder, with "." and ".." resolved; the path as given when
// the system cannot resolve it.
std::wstring FullPathName(const std::wstring& path);
