/*
 * Tests whether a path names a file or a folder by reading its attributes once per question. A
 * failed read counts as absent, and the directory bit tells a folder from a file.
 */
#include "platform/FileExistence.h"

#include <windows.h>

namespace
{
DWORD AttributesOf(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str());
}

bool IsFolderAttributes(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

bool PathExists(const std::wstring& path)
{
    // Any failure to read the attributes counts as absent, whatever its cause, such as a missing
    // path or a denied access.
    return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsExistingFile(const std::wstring& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !IsFolderAttributes(attributes);
}

bool IsExistingFolder(const std::wstring& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && IsFolderAttributes(attributes);
}
