/*
 * Step handlers for elevated sections, sharing run.requiresElevationIndex, which is -1 while no
 * section is open. RequiresElevationStep stores the failure box texts, sets elevation.required
 * outside a copy and records its own line. A delegable command inside reaches
 * DelegatedCommandStep, which spawns the copy and then lets CloseElevatedCommands mark lines
 * "success" and move the processor. EndElevationStep ends the copy's own run, or in the parent
 * clears the flag and closes the opening line.
 */
#include "commands/elevation/ElevatedSection.h"

#include "commands/download/DownloadBookkeeping.h"
#include "commands/elevation/ElevatedInstance.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "reporting/Errors.h"
#include "ui/Messages.h"

#include <algorithm>

namespace
{
constexpr char Category[] = "Run";

void CloseEarlierDownload(ScriptRun& run, int start, const std::wstring& uri)
{
    const int index = EarlierDownloadLine(run, start, uri);
    // A negative index means there is no earlier download of that URI.
    if (index < 0)
        return;
    LOG_INFO(Category, L"Setting result for line number %d: '%s' with %s '%s' to '%s'.", index,
             Commands::Download, Params::Uri, run.LineAt(index).Get(Params::Uri).c_str(), Words::Success);
    run.SetLineResult(index, Words::Success);
}
} // namespace

StepOutcome RequiresElevationStep(ScriptRun& run, ScriptLine& line)
{
    SetupEngine& engine = run.engine;
    // Shown only when the copy cannot be started.
    engine.elevation.failureTitle = LookupMessage(line.Get(Params::MessageIdTitle), line.Get(Params::Title));
    engine.elevation.failureMessage =
        LookupMessage(line.Get(Params::MessageIdMessage), line.Get(Params::Message));
    LOG_INFO(
        Category,
        L"Elevated section: execute commands will be processed in an elevated instance of PavexSetup.exe.");
    // The copy itself never marks elevation as required.
    engine.elevation.required = !engine.process.elevatedCopy;
    // Remembered so that the section can be closed from this line later.
    run.requiresElevationIndex = run.CurrentLine();
    return StepOutcome::ContinueWithoutStoring();
}

StepOutcome EndElevationStep(ScriptRun& run, ScriptLine& line)
{
    SetupEngine& engine = run.engine;
    line.Set(Params::Result, Words::Success);
    // In the copy, the section's end is the end of its run; the parent folds the code this
    // returns.
    if (engine.process.elevatedCopy)
        return StepOutcome::EndRun(ExitCodeFromFlags(engine), false);

    engine.elevation.required = false;
    const int opener = run.requiresElevationIndex;
    if (opener < 0)
        return StepOutcome::Continue(); // no section was opened in this run: nothing else to close
    LOG_INFO(Category,
             L"Clearing the elevation required flag and closing the requires-elevation command (line %d).",
             opener + 1);
    // Resetting to -1 makes a later `end-elevation` without its own opener close nothing.
    run.SetLineResult(opener, Words::Success);
    run.requiresElevationIndex = -1;
    return StepOutcome::Continue();
}

StepOutcome DelegatedCommandStep(ScriptRun& run, ScriptLine& line)
{
    const ExitCode code = SpawnElevatedInstance(run, line);
    // Retry and fail return before any line is marked, so the section stays open.
    if (code == ExitRetry || code == ExitFail)
        return StepOutcome::EndRun(code, false);
    if (line.Command() == Commands::Execute && code == ExitRebootNow)
        CloseElevatedCommands(run, run.requiresElevationIndex + 1,
                              {Commands::Reboot, Commands::EndElevation});
    else
        CloseElevatedCommands(run, run.requiresElevationIndex, {Commands::EndElevation});
    return StepOutcome::ContinueWithoutStoring();
}

void CloseElevatedCommands(ScriptRun& run, int start, std::initializer_list<const wchar_t*> stops)
{
    LOG_INFO(Category,
             L"Elevated instance of PavexSetup complete, flagging commands in the elevated section as "
             L"succeeded. (See the processed script for actual results).");
    if (start < 0)
        ThrowError(E_FAIL, __FILE_NAME__, __LINE__);

    const int count = run.LineCount();
    for (int index = start; index < count; ++index)
    {
        const ScriptLine line = run.LineAt(index);
        const std::wstring command = line.Command();
        // A stop before the delegated command was processed already: going back to it would run the
        // section's copy again.
        const bool isStop =
            index >= run.CurrentLine() &&
            std::any_of(stops.begin(), stops.end(), [&](const wchar_t* stop) { return command == stop; });
        if (isStop)
        {
            run.GoOnAtLine(index);
            return;
        }
        LOG_INFO(Category, L"Setting result for line number %d: '%s' to '%s'.", index, command.c_str(),
                 Words::Success);
        run.SetLineResult(index, Words::Success);
        if (command == Commands::Download)
            CloseEarlierDownload(run, start, line.Get(Params::Uri));
    }
    // No stop follows: every line from start is marked and the processor moves past the end.
    run.GoOnAtLine(count);
}

StepOutcome EndElevatedInstanceAfterFolderPermissions(const ScriptRun& run, int handlerResult)
{
    if (!run.engine.process.elevatedCopy)
        return StepOutcome::Continue();
    if (handlerResult == 0)
        LOG_INFO("ValidateFolderPermissions", L"Fixed folder permissions, exiting elevated instance.");
    else
        LOG_ERROR("ValidateFolderPermissions",
                  L"Failed to fix folder permissions, exiting elevated instance.");
    // The handler's result becomes the copy's exit code as it stands; zero is success.
    return StepOutcome::EndRun(static_cast<ExitCode>(handlerResult), false);
}
