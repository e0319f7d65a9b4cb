#pragma once
// Existence tests through FindFirstFile, which also accepts wildcards.

#include <string>

// The name of the first file or folder the path or pattern finds, or empty text.
std::wstring FirstMatchingName(const std::wstring& pattern);
// True when a file or folder of that path (or pattern) exists.
bool PathExists(const std::wstring& path);
