#include "engine/ProcessorSteps.h"

#include "commands/Abort.h"
#include "commands/Reboot.h"
#include "engine/Keywords.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

namespace
{
constexpr wchar_t Category[] = L"Run";
}

StepOutcome AbortStep(ScriptRun& run, ScriptLine& line)
{
    bool retry = false;
    if (!RunCommandAbort(run.engine, line, retry))
        return StepOutcome::Continue();
    return StepOutcome::EndRun(retry ? ExitRetry : ExitCodeFromFlags(run.engine), true);
}

// A restart is pending when an elevated copy asked for one at once, or the reboot flag says so (the
// flag of a copy is handed to its parent, which restarts).
StepOutcome RebootStep(ScriptRun& run, ScriptLine& line)
{
    SetupEngine& engine = run.engine;
    const bool pending = engine.lastElevatedExitCode == ExitRebootNow || engine.rebootFlag == RebootNow ||
                         (engine.rebootFlag == RebootWhenConvenient && !engine.elevatedInstance);
    const bool linesFollow = engine.currentLineIndex + 1 < run.lineCount;
    if (!RunCommandReboot(line, run.paths.output, pending, linesFollow))
        return StepOutcome::Continue();
    if (!engine.elevatedInstance)
        engine.rebootAtExit = true;
    return StepOutcome::EndRun(ExitCodeFromFlags(engine), true);
}

StepOutcome SaveStep(ScriptRun& run, ScriptLine&)
{
    run.saveRequested = true; // the processor stores the line as "success" and saves the file
    return StepOutcome::Continue();
}

// Reached only outside skipped blocks: the block being closed was entered, so its conditional line is
// marked done together with this one.
StepOutcome EndIfStep(ScriptRun& run, ScriptLine& line)
{
    run.CloseNearestOpenConditional();
    line.Set(Params::Result, Words::Success);
    return StepOutcome::Continue();
}

StepOutcome CheckIfLtsVersionStep(ScriptRun& run, ScriptLine& line)
{
    if (!line.Has(Params::Version) || !line.Has(Params::LtsScriptUrl))
    {
        LOG_ERROR(Category, L"The '%s' command must have '%s' and '%s' parameters.",
                  Commands::CheckIfLtsVersion, Params::Version, Params::LtsScriptUrl);
        return StepOutcome::ReturnAtOnce(ExitSuccess);
    }
    if (!run.seams.checkIfLtsVersion(run.engine, line))
    {
        line.Set(Params::Result, Words::Success); // this Windows keeps the current script
        return StepOutcome::Continue();
    }

    const std::wstring url = line.Get(Params::LtsScriptUrl);
    LOG_WARNING(Category, L"This OS requires the LTS update script, downloading a new script from '%s'",
                url.c_str());
    // The line keeps its text, so a later run checks again.
    if (run.seams.downloadScriptAtUrl(run.engine, url, run.paths) != ExitSuccess)
    {
        LOG_ERROR(Category, L"Failed to download LTS update script.");
        return StepOutcome::EndRun(ExitFail, false);
    }
    run.engine.scriptLines.clear();
    if (!LoadScriptFile(run.engine, run.paths.input, run.paths.output))
    {
        LOG_ERROR(Category, L"Failed to load LTS script file, aborting.");
        return StepOutcome::EndRun(ExitFail, false);
    }
    // Index 0 is the "self" line put in front of the downloaded script; processing goes on at index 1.
    run.lineCount = static_cast<int>(run.engine.scriptLines.size());
    run.engine.currentLineIndex = 0;
    run.ScriptReplaced(1);
    return StepOutcome::ContinueWithoutStoring();
}
