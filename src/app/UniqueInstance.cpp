/*
 * Stops a second ordinary copy of the program from running: it walks the process list for another
 * process with the same executable name, skipping this process and, when one is given, its parent.
 * VerifyUniqueInstance logs what it is looking for, asks FindOtherInstance, and only when a match
 * turns up shows the already-running message and returns ExitFail. If the process list cannot be
 * walked, the run is allowed to go on.
 */
#include "app/UniqueInstance.h"

#include "engine/Keywords.h"
#include "logging/Log.h"
#include "system/ProcessEnumeration.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

DWORD FindOtherInstance(const std::wstring& moduleName, DWORD ownId, DWORD parentId, bool& enumerated)
{
    DWORD found = 0;
    enumerated = EnumerateProcesses(
        [&](const PROCESSENTRY32W& entry)
        {
            // Skipping the parent lets a copy that this program started for itself run beside it.
            if (IsProcessNamed(entry, moduleName) && entry.th32ProcessID != ownId &&
                entry.th32ProcessID != parentId)
            {
                found = entry.th32ProcessID;
                // Returning false ends the walk, so found keeps the first match.
                return false;
            }
            return true;
        });
    return found;
}

ExitCode VerifyUniqueInstance(const std::wstring& moduleName, DWORD parentProcessId)
{
    const DWORD ownId = GetCurrentProcessId();
    if (parentProcessId != 0)
        LOG_INFO(
            "VerifyUniqueInstance",
            L"Checking for any process named '%s' whose Process ID is not our Process ID '%d' or our parent "
            L"process's ID '%d'.",
            moduleName.c_str(), ownId, parentProcessId);
    else
        LOG_INFO("VerifyUniqueInstance",
                 L"Checking for any process named '%s' whose Process ID is not our Process ID '%d'.",
                 moduleName.c_str(), ownId);

    bool enumerated = false;
    const DWORD other = FindOtherInstance(moduleName, ownId, parentProcessId, enumerated);
    // A failed walk returns ExitSuccess, so the run goes on instead of stopping.
    if (!enumerated)
    {
        LOG_ERROR("RunCommandWait", L"Enumerating processes failed.");
        return ExitSuccess;
    }
    // A found ID of 0 means no other process matched.
    if (other == 0)
        return ExitSuccess;

    LOG_WARNING("VerifyUniqueInstance",
                L"A process named '%s' with Process ID '%d' was found, aborting with error dialog.",
                moduleName.c_str(), other);
    PavexMessageBox(LocalizedStringFromResources(MessageSetupTitle),
                    LocalizedStringFromResources(MessageAlreadyRunning), Words::IconWarning, BoxStyleDefault);
    return ExitFail;
}
