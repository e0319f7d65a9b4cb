#pragma once
// Creating a folder together with the missing folders above it (copy-file, download).

#include <string>

// True when the folder exists afterwards. A path that reaches no existing drive or root fails with
// "Drive not found."; a folder that cannot be created is logged with the system's reason.
bool CreateDirectoryTree(const std::wstring& path);
