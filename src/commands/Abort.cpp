/*
 * Handles the `abort` command: RunCommandAbort decides whether the run ends, logs the decision
 * and, only when it ends, shows the line's message box; AbortStep turns that answer into a step
 * outcome, ExitRetry when retry was set and otherwise the code ExitCodeFromFlags derives from the
 * engine. Without if-background, the shared abort flag, force or a passing registry check end the
 * run. With if-background, only a background process is affected: force ends it at once, and
 * without force a retry is left for any later elevation.
 */
#include "commands/Abort.h"

#include "commands/RunOnceRegistry.h"
#include "engine/ExitCodes.h"
#include "engine/Keywords.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

namespace
{
constexpr char Category[] = "RunCommandAbort";

// Nothing is shown when the message resolves to empty, so a line without message text ends the run
// quietly.
void ShowAbortMessage(const ScriptLine& line)
{
    const std::wstring message = LookupMessage(line.Get(Params::MessageIdMessage), line.Get(Params::Message));
    if (message.empty())
        return;
    const std::wstring title = LookupMessage(line.Get(Params::MessageIdTitle), line.Get(Params::Title));
    PavexMessageBox(title, message, line.Get(Params::Icon), BoxStyleDefault);
}
} // namespace

bool RunCommandAbort(SetupEngine& engine, ScriptLine& line, bool& retry)
{
    retry = false;
    const bool force = line.IsYes(Params::Force);
    const bool backgroundOnly = line.IsYes(Params::IfBackground);
    bool abort = false;

    if (!backgroundOnly)
    {
        // The && keeps the registry unread unless if-registry-check is yes; engine.outcome.abort
        // may already be set by an earlier alert answer.
        abort = engine.outcome.abort || force || (line.IsYes(Params::IfRegistryCheck) && CheckRegistry(line));
        if (abort)
        {
            LOG_INFO(Category, L"Aborting");
            DeleteRegistryRunOnce(Words::PavexSetup);
            line.Set(Params::Result, Words::Success);
        }
        else
        {
            LOG_INFO(Category, L"Not aborting.");
        }
    }
    else if (engine.process.background)
    {
        abort = force;
        // Example: if-background and force both yes in a background process give abort and retry
        // true, so AbortStep ends the run with ExitRetry.
        retry = force;
        if (force)
        {
            LOG_INFO(Category,
                     L"-background switch specified, '%s' parameter set to '%s', aborting with return code "
                     L"'retry' (%d).",
                     Params::Force, Words::Yes, static_cast<int>(ExitRetry));
        }
        else
        {
            // Elevation later in this background run ends it with "retry".
            engine.process.backgroundRetry = true;
            LOG_INFO(Category,
                     L"-background switch specified, '%s' parameter set to '%s', will abort with return code "
                     L"'retry' (%d) if elevation is required.",
                     Params::IfBackground, Words::Yes, static_cast<int>(ExitRetry));
        }
    }
    else
    {
        LOG_INFO(Category, L"-background switch not specified, skipping abort command.");
    }

    if (abort)
        ShowAbortMessage(line);
    line.Set(Params::Result, Words::Success);
    return abort;
}

StepOutcome AbortStep(ScriptRun& run, ScriptLine& line)
{
    bool retry = false;
    if (!RunCommandAbort(run.engine, line, retry))
        return StepOutcome::Continue();
    return StepOutcome::EndRun(retry ? ExitRetry : ExitCodeFromFlags(run.engine), true);
}
