#pragma once
// A search by pattern through FindFirstFile (FileExistence.h tests a path without wildcards).

#include <string>

// The name of the first file or folder the path or pattern finds, or empty text.
std::wstring FirstMatchingName(const std::wstring& pattern);
