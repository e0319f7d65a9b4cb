#include "commands/CopyFileCommand.h"

#include "system/DirectoryTree.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/FileExistence.h"
#include "reporting/Errors.h"

#include <windows.h>

namespace
{
constexpr wchar_t Category[] = L"RunCommandCopyFile";

// Renders a special folder; any other path without a drive or a share is relative to the working folder.
// False when the path starts with a special folder that is not recognised.
bool RenderCopyPath(const SetupEngine& engine, std::wstring& path)
{
    bool error = false;
    const bool rendered = MakeSpecialFolderPath(engine, path, error);
    if (error)
        return false;
    if (!rendered && path.find(L':') == std::wstring::npos && !path.starts_with(L"\\\\"))
        path = engine.folders.working + path;
    return true;
}

std::wstring FileNameOf(const std::wstring& path)
{
    const std::wstring::size_type separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}
} // namespace

void RunCommandCopyFile(SetupEngine& engine, ScriptLine& line)
{
    std::wstring source = line.Get(Params::Source);
    std::wstring target = line.Get(Params::Target);
    if (source.empty() || target.empty())
        ThrowError(E_FAIL, __FILE_NAME__, __LINE__);

    const bool recognised = RenderCopyPath(engine, source) && RenderCopyPath(engine, target);
    if (!recognised || !IsExistingFile(source))
    {
        LOG_ERROR(Category, L"Source file '%s' not found, skipping command.", source.c_str());
        return;
    }
    if (target.ends_with(L'\\'))
        target.pop_back();

    LOG_INFO(Category, L"Creating directory tree '%s'.", target.c_str());
    if (!CreateDirectoryTree(target))
        return;

    const std::wstring destination = target + L'\\' + FileNameOf(source);
    LOG_INFO(Category, L"Copying file from '%s' to '%s'.", source.c_str(), destination.c_str());
    if (!::CopyFileW(source.c_str(), destination.c_str(), FALSE))
    {
        const DWORD error = ::GetLastError();
        LOG_ERROR(Category, L"Failed to copy file. GetLastError: 0x%X, '%s'", error,
                  FormatSystemMessage(error, nullptr, 0).c_str());
        return;
    }
    line.Set(Params::Result, Words::Success);
}
