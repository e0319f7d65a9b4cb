#include "commands/installer/EnableMsiLog.h"

#include "system/DirectoryTree.h"
#include "engine/Keywords.h"
#include "system/MsiLibrary.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

#include <cwchar>

namespace
{
constexpr wchar_t Category[] = L"RunCommandEnableMSILog";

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
