#pragma once
// A path as Windows resolves it: each folder on it opened as itself (a link is opened as the link, not
// followed), and the path Windows reports for an open handle, with every link on the way resolved.

#include "platform/UniqueHandle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Opens a file or folder without following a link in its last component. Without delete sharing: while
// the handle is open, nobody can rename, delete or replace the object.
UniqueFileHandle OpenWithoutFollowing(const std::wstring& path, DWORD access);

// The handle's final path in drive-letter form, without the \\?\ prefix (\\?\UNC\server\share becomes
// \\server\share); nothing when Windows cannot tell it, as for a volume without a drive letter.
std::optional<std::wstring> FinalPathOf(HANDLE object);

// The attributes of an open file or folder; INVALID_FILE_ATTRIBUTES when they cannot be read.
DWORD AttributesOf(HANDLE object);

// True when both handles are open on the same file or folder.
bool SameObject(HANDLE first, HANDLE second);

// The path without a \\?\ or \\.\ prefix before a drive letter or UNC share; other paths unchanged.
std::wstring WithoutDevicePrefix(const std::wstring& path);

// The length of the path's root with its backslash: "C:\", "\\server\share\", "\\?\C:\",
// "\\?\UNC\server\share\", "\\?\Volume{...}\"; 0 for a relative path.
std::size_t RootLength(const std::wstring& path);

// The folders of a full path from the root down, each as a full path without a final backslash:
// C:\a\b\ gives C:\a and C:\a\b. The root itself is not among them.
std::vector<std::wstring> PathsBelowRoot(const std::wstring& path);
