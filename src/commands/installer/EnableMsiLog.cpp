#include "commands/installer/EnableMsiLog.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "platform/CheckedFolder.h"
#include "platform/UnelevatedAccess.h"
#include "system/DirectoryTree.h"
#include "system/MsiLibrary.h"

#include <cwchar>
#include <optional>

namespace
{
constexpr char Category[] = "RunCommandEnableMSILog";

// The elevated copy's Windows Installer log goes where its user's logging configuration says, so the
// copy writes it only into a folder that is no link and is reached through none, held until the process
// ends (so that it cannot be swapped for one while the installer writes), and that its user could add
// files to without elevation: the user gains no write that was not theirs already.
bool HoldLogFolderOfCopy(const std::wstring& logPath)
{
    static std::optional<CheckedFolder> held;
    held.emplace(FolderOfPath(logPath));
    if (held->Error() != 0)
        return false;
    // The folder is held without delete sharing and reached through no link: its final path opens it again.
    const UniqueFileHandle probe(::CreateFileW(
        held->FinalPathName().c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const UniqueHandle token = OpenUnelevatedToken();
    return probe && token && TokenMayAccessFile(token.Get(), probe.Get(), FILE_ADD_FILE);
}

bool EnableLog(const SetupEngine& engine, const ScriptLine& line)
{
    if (EnabledSeverities == 0 && !line.IsYes(Params::Force))
    {
        LOG_INFO(Category,
                 L"Logging is not enabled and the force parameter was not specified, not enabling msi "
                 L"logging.");
        return true;
    }
    CreateDirectoryTree(engine.folders.logging); // a failure shows in the installer's result
    const DWORD mode = static_cast<DWORD>(std::wcstol(line.Get(Params::LogMode).c_str(), nullptr, 10));
    const std::wstring path = engine.folders.logging + line.Get(Params::FilePath);
    if (engine.process.elevatedCopy && !HoldLogFolderOfCopy(path))
    {
        LOG_ERROR(Category,
                  L"The folder of '%s' is a link, is reached through one or is not the user's to write, not "
                  L"enabling msi logging.",
                  path.c_str());
        return false;
    }
    LOG_INFO(Category, L"Enabling Windows Installer logging with log mode '%d' to '%s'.",
             static_cast<int>(mode), path.c_str());
    const UINT result = Msi::EnableLog(mode, path.c_str(), 0); // attributes 0: the file is overwritten
    if (result == ERROR_SUCCESS)
    {
        LOG_INFO(Category, L"MsiEnableLogW succeeded.");
        return true;
    }
    LOG_ERROR(Category, L"MsiEnableLogW failed with return value %d (%sERROR_INVALID_PARAMETER).",
              static_cast<int>(result), result == ERROR_INVALID_PARAMETER ? L"" : L"not ");
    return false;
}
} // namespace

void RunCommandEnableMSILog(SetupEngine& engine, ScriptLine& line)
{
    const bool enabled = EnableLog(engine, line);
    // A process about to hand lines to its elevated copy leaves the line open: the copy has its own
    // Windows Installer logging state and enables its own log.
    if (engine.elevation.required)
        line.Remove(Params::Result);
    else
        line.Set(Params::Result, enabled ? Words::Success : Words::Failure);
}
