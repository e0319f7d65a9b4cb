#include "commands/Reboot.h"

#include "commands/RunOnceRegistry.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/AlwaysAppend.h"
#include "logging/Log.h"

#include <windows.h>

namespace
{
constexpr char Category[] = "RunCommandReboot";
} // namespace

bool IsRestartWanted(const ScriptLine& line, bool pending)
{
    return pending || line.IsYes(Params::Force);
}

bool RunCommandReboot(ScriptLine& line, const std::wstring& scriptPath, bool pending, bool linesFollow)
{
    line.Set(Params::Result, Words::Success);
    if (!IsRestartWanted(line, pending))
    {
        LOG_INFO(Category, L"No reboots pending, not restarting.");
        return false;
    }
    LOG_INFO(Category, L"Reboot pending, flagging for restart.");
    if (linesFollow)
    {
        WriteRunOnceRegistryValue(std::wstring(), Words::PavexSetup, scriptPath);
        SetAlwaysAppendForRestart();
    }
    return true;
}

// A restart is pending when an elevated copy asked for one at once, or the reboot flag says so (the
// flag of a copy is handed to its parent, which restarts).
StepOutcome RebootStep(ScriptRun& run, ScriptLine& line)
{
    SetupEngine& engine = run.engine;
    const bool pending = engine.elevation.lastCopyExitCode == ExitRebootNow ||
                         engine.outcome.reboot == RebootNow ||
                         (engine.outcome.reboot == RebootWhenConvenient && !engine.process.elevatedCopy);
    if (engine.outcome.abort && IsRestartWanted(line, pending))
    {
        // An earlier command failed: resuming the script after the restart, or asking for one as if setup
        // had completed, would hide that. The run ends as `abort` ends it.
        LOG_WARNING(Category, L"An earlier command failed, not flagging for restart; the run ends.");
        DeleteRegistryRunOnce(Words::PavexSetup);
        return StepOutcome::EndRun(ExitFail, true);
    }
    const bool linesFollow = run.LinesFollow();
    if (!RunCommandReboot(line, run.paths.output, pending, linesFollow))
        return StepOutcome::Continue();
    if (!engine.process.elevatedCopy)
        engine.outcome.restartAtExit = true;
    return StepOutcome::EndRun(ExitCodeFromFlags(engine), true);
}
