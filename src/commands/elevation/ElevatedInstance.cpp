/*
 * Starts the elevated copy and turns its outcome into the parent's. SpawnElevatedInstance refuses
 * in background retry mode or without an output script, then saves and holds the journal. It
 * builds the command line with the next sequence number, its own process ID and the journal's
 * digest, and starts the program through ExecuteElevated. It then waits without a timeout, stores
 * the raw exit code and lets FoldExitCode map it. FoldExitCode passes each known code through,
 * raising the reboot flag for the two reboot codes, and maps anything else to fail.
 */
#include "commands/elevation/ElevatedInstance.h"

#include "commands/elevation/ElevatedCommandLine.h"
#include "commands/elevation/ExecuteElevated.h"
#include "engine/Keywords.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "platform/PathNames.h"
#include "reporting/Errors.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

namespace
{
constexpr char Category[] = "SpawnElevatedInstance";

ExitCode FoldExitCode(SetupEngine& engine, DWORD code)
{
    switch (code)
    {
    case ExitSuccess:
        LOG_INFO(Category, L"Elevated process returned exit code 0 (success).");
        return ExitSuccess;
    case ExitRetry:
        LOG_INFO(Category, L"Elevated process returned exit code 1 (retry).");
        return ExitRetry;
    case ExitFail:
        LOG_INFO(Category, L"Elevated process returned exit code 2 (fail), aborting.");
        return ExitFail;
    case ExitReboot:
        LOG_INFO(Category,
                 L"Elevated process returned exit code 3 (reboot), flagging for reboot required when "
                 L"convenient.");
        RaiseRebootFlag(engine, RebootWhenConvenient);
        return ExitReboot;
    case ExitRebootNow:
        LOG_INFO(Category,
                 L"Elevated process returned exit code 4 (rebootnow), flagging for reboot required as "
                 L"soon as possible.");
        RaiseRebootFlag(engine, RebootNow);
        return ExitRebootNow;
    // A code such as 5 or a crash code lands here.
    default:
        // The copy did not end through its own exit: nothing it did can be counted on.
        LOG_INFO(Category, L"Elevated process returned exit code 0x%X, aborting.", code);
        return ExitFail;
    }
}
} // namespace

ExitCode SpawnElevatedInstance(ScriptRun& run, ScriptLine& line)
{
    SetupEngine& engine = run.engine;
    // No copy is started; the line is marked failure and the run is told to retry.
    if (engine.process.backgroundRetry)
    {
        LOG_INFO(
            Category,
            L"Elevation required during a background installation, aborting with 'retry' exit code (%d).",
            static_cast<int>(ExitRetry));
        line.Set(Params::Result, Words::Failure);
        return ExitRetry;
    }
    // Without a journal path there is nothing to save and nothing for the copy to read.
    if (run.paths.output.empty())
    {
        LOG_ERROR(Category, L"Attempting to spawn an elevated instance without a target script file.");
        return ExitFail;
    }

    // Held until the copy has ended: the copy reads exactly these bytes, or nothing.
    const HeldJournal journal = SaveAndHoldCommands(engine, run.paths.output);
    ElevatedCommandLine copy;
    copy.journal = run.paths.output;
    // Post-increment: if nextCopy is 5, this copy gets 5 and the next spawn gets 6.
    copy.sequence = static_cast<DWORD>(engine.elevation.nextCopy++);
    copy.parentProcessId = GetCurrentProcessId();
    // The digest of the bytes as saved and held, which the copy checks before running them.
    copy.journalDigest = journal.digest;
    copy.quiet = engine.process.quiet;
    copy.background = engine.process.background;
    const std::wstring program = ProgramPath();
    CHECK_LAST_ERROR(!program.empty());
    const UniqueHandle process = ExecuteElevated(program, ElevatedParameters(copy));
    // An empty handle covers both a cancelled prompt and a failed start; the box appears only when
    // a failure message was configured by the section's opening line.
    if (!process)
    {
        LOG_ERROR(Category, L"ShellExecuteEx failed to return a process handle.");
        if (!engine.elevation.failureMessage.empty())
            PavexMessageBox(engine.elevation.failureTitle, engine.elevation.failureMessage,
                            line.Get(Params::Icon), BoxStyleDefault);
        line.Set(Params::Result, Words::Failure);
        return ExitFail;
    }

    // The parent blocks until the copy ends, keeping the journal held the whole time.
    CHECK_LAST_ERROR(WaitForSingleObject(process.Get(), INFINITE) != WAIT_FAILED);
    DWORD code = 0;
    CHECK_LAST_ERROR(GetExitCodeProcess(process.Get(), &code) != FALSE);
    // The raw code is kept before folding, so an unknown code stays visible after it becomes fail.
    engine.elevation.lastCopyExitCode = static_cast<int>(code);
    const ExitCode folded = FoldExitCode(engine, code);
    // Retry and fail both mark the line "failure".
    const bool done = folded == ExitSuccess || folded == ExitReboot || folded == ExitRebootNow;
    line.Set(Params::Result, done ? Words::Success : Words::Failure);
    return folded;
}
