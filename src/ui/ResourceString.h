#pragma once
// Reading one entry of a module's string table; GetResourcesString uses the program's own module.

#include <windows.h>

#include <string>

// The string-table entry, or empty (logged under the given name) when missing or 1,024 characters long.
std::wstring LoadResourceString(HMODULE module, UINT stringId, const wchar_t* name);
