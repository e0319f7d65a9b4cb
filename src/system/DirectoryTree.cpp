/*
 * Creates a folder by recursion. Each call cuts the path at its last backslash, makes sure the
 * parent exists, then creates its own level. For example, for "C:\a\b", when "C:" exists, "C:\a"
 * is created and then "C:\a\b". The recursion stops at an existing folder, or fails at an empty
 * path or "\".
 */
#include "system/DirectoryTree.h"

#include "logging/Log.h"
#include "platform/FileExistence.h"
#include "reporting/Errors.h"

#include <windows.h>

bool CreateDirectoryTree(const std::wstring& path)
{
    // A path that reaches no existing root ends here. For example, "x\y" leads to "x" and then to
    // "", which fails.
    if (path.empty() || path == L"\\")
    {
        LOG_ERROR("CreateDirectoryTree", L"Drive not found.");
        return false;
    }

    if (IsExistingFolder(path))
        return true;

    const std::wstring::size_type separator = path.rfind(L'\\');
    const std::wstring parent = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
    if (!CreateDirectoryTree(parent))
        return false;

    if (!::CreateDirectoryW(path.c_str(), nullptr))
    {
        const DWORD error = ::GetLastError();
        // A path with a final backslash names the folder its parent step has just created.
        if (error == ERROR_ALREADY_EXISTS && path.ends_with(L'\\'))
            return true;
        LOG_ERROR("CreateDirectoryTree", L"Failed to create folder '%s'. GetLastError: 0x%X, '%s'",
                  path.c_str(), error, FormatSystemMessage(error, nullptr, 0).c_str());
        return false;
    }
    return true;
}
