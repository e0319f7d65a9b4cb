#pragma once
// A file held open for reading so that nobody can change, replace, rename or delete it while the handle
// lives: what was checked through the handle stays the file at its path.

#include "platform/UniqueHandle.h"

#include <string>

// Opens the file for reading while allowing others only to read. Invalid when it cannot be opened (the
// last error tells why).
UniqueFileHandle OpenReadOnlyShared(const std::wstring& path);
