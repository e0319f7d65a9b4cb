/*
 * Maps a Windows Installer return code to success and a reboot level, and holds the shared log
 * line for a restart that the installer has already begun.
 */
#include "commands/installer/InstallerOutcome.h"

#include "logging/Log.h"

InstallerOutcome OutcomeOfInstallerCode(UINT code)
{
    switch (code)
    {
    case ERROR_SUCCESS:
        return {true, RebootNone};
    case ERROR_SUCCESS_REBOOT_REQUIRED:
        return {true, RebootWhenConvenient};
    case ERROR_SUCCESS_REBOOT_INITIATED:
        return {true, RebootNow};
    default:
        return {false, RebootNone};
    }
}

void LogRestartInitiated(const char* category)
{
    LOG_INFO(category, L"Windows Installer has initiated a restart, flagging for reboot now.");
}
