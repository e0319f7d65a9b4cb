#pragma once
// Process exit codes, also the return codes of the run.

enum ExitCode : int
{
    ExitSuccess = 0,
    ExitRetry = 1,
    ExitFail = 2,
    ExitReboot = 3,
    ExitRebootNow = 4,
};

// Reboot flag values of the setup engine.
enum RebootFlag : int
{
    RebootNone = 0,
    RebootWhenConvenient = 1,
    RebootNow = 2,
};
