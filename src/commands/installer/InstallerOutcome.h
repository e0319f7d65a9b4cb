#pragma once
// What a Windows Installer return code of an installation, reinstallation or removal means for the run.

#include "engine/ExitCodes.h"

#include <windows.h>

struct InstallerOutcome
{
    bool succeeded = false;
    RebootFlag reboot = RebootNone; // the level the reboot flag is to rise to
};

// 0 succeeded; 3010 succeeded and needs a restart; 1641 succeeded and Windows Installer has started the
// restart itself, so the run asks for one at once; anything else failed.
InstallerOutcome OutcomeOfInstallerCode(UINT code);

// The log line of a code that asks for a restart at once (1641), the same for every installer command.
void LogRestartInitiated(const char* category);
