#pragma once
// Whether a path names something: through its attributes, so that "C:\" and a folder given with its
// final backslash count as well. Wildcards are not expanded (FindFile.h searches by pattern).

#include <string>

// A file or a folder.
bool PathExists(const std::wstring& path);
// A file, not a folder.
bool IsExistingFile(const std::wstring& path);
// A folder, not a file.
bool IsExistingFolder(const std::wstring& path);
