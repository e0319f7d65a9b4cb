#pragma once
// A file copied into a folder that an elevated process writes as administrator but its user may change:
// the source is held so that nobody can write it meanwhile, and the copy is a new `<name>.copying` file
// in the checked folder, renamed over `<name>` (CheckedFolder::ReplaceWithNewFile). A link planted as the
// folder, on its path, at the name or at the temporary name never receives the bytes.

#include <windows.h>

#include <string>

// Copies `source` into `folder` as `name`. 0, or the Windows error code (ERROR_CANT_RESOLVE_FILENAME when
// the folder is or passes through a link).
DWORD CopyIntoCheckedFolder(const std::wstring& source, const std::wstring& folder, const std::wstring& name);
