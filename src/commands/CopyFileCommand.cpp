#include "commands/CopyFileCommand.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/CheckedCopy.h"
#include "platform/FileExistence.h"
#include "reporting/Errors.h"
#include "system/DirectoryTree.h"

#include <windows.h>

namespace
{
constexpr char Category[] = "RunCommandCopyFile";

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

    const std::wstring name = FileNameOf(source);
    const std::wstring destination = target + L'\\' + name;
    LOG_INFO(Category, L"Copying file from '%s' to '%s'.", source.c_str(), destination.c_str());
    // The elevated copy writes as administrator, often where its user may write too: through a checked
    // folder, so that a link planted as the target folder or at the file's name receives nothing.
    const DWORD error =
        engine.process.elevatedCopy
            ? CopyIntoCheckedFolder(source, target, name)
            : (::CopyFileW(source.c_str(), destination.c_str(), FALSE) ? 0 : ::GetLastError());
    if (error != 0)
    {
        LOG_ERROR(Category, L"Failed to copy file. GetLastError: 0x%X, '%s'", error,
                  FormatSystemMessage(error, nullptr, 0).c_str());
        return;
    }
    line.Set(Params::Result, Words::Success);
}
