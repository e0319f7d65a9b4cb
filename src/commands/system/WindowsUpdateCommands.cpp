/*
 * Script handlers for pausing and resuming Automatic Updates. Both use the run's single
 * WindowsUpdateClient from run.PerRun, so a resume reaches the object that a pause created. Both
 * mark their line success whatever the client logged.
 */
#include "commands/system/WindowsUpdateCommands.h"

#include "commands/system/WindowsUpdateClient.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

void RunCommandWindowsUpdatePause(ScriptRun& run, ScriptLine& line)
{
    run.PerRun<WindowsUpdateClient>().Pause();
    line.Set(Params::Result, Words::Success);
}

void RunCommandWindowsUpdateResume(ScriptRun& run, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandWindowsUpdateResume";
    // Any reboot state other than RebootNone skips the resume.
    if (run.engine.outcome.reboot == RebootNone)
    {
        LOG_INFO(Category, L"System restart not flagged, resuming Windows Update's Automatic Updates.");
        run.PerRun<WindowsUpdateClient>().Resume();
    }
    else
    {
        LOG_INFO(Category,
                 L"System restart flagged, not resuming Windows Update's Automatic Updates system (it "
                 L"will resume automatically after the restart.)");
    }
    line.Set(Params::Result, Words::Success);
}
