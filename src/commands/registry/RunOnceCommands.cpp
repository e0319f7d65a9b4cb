/*
 * Adds or removes a value under the current user's RunOnce key through RunOnceRegistry; the value
 * is named PavexSetup unless a line names it.
 */
#include "commands/registry/RunOnceCommands.h"

#include "commands/RunOnceRegistry.h"
#include "engine/CommandLineBuilder.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "reporting/Errors.h"

void RunCommandWriteRegistryRunOnce(ScriptRun& run, ScriptLine& line)
{
    std::wstring valueName = Words::PavexSetup;
    std::wstring commandLine; // empty: this program again on the journal
    if (!line.IsYes(Params::Self))
    {
        // A non-self entry needs a program; without one the command raises.
        if (!line.Has(Params::Program))
            ThrowError(E_FAIL, __FILE_NAME__, __LINE__);
        // Without a name, the entry shares the self entry's name, PavexSetup.
        if (line.Has(Params::RegistryValueName))
            valueName = line.Get(Params::RegistryValueName);
        bool error = false;
        commandLine = BuildCommandLine(run.engine, line, std::wstring(), std::wstring(), error, false);
        // An unrecognised special folder leaves nothing written and no result set.
        if (error)
            return;
    }
    WriteRunOnceRegistryValue(commandLine, valueName, run.paths.output);
    line.Set(Params::Result, Words::Success);
}

void RunCommandDeleteRegistryRunOnce(ScriptLine& line)
{
    // self wins over any given value name.
    const std::wstring valueName =
        line.IsYes(Params::Self) ? std::wstring(Words::PavexSetup) : line.Get(Params::RegistryValueName);
    if (valueName.empty())
    {
        LOG_ERROR("RunCommandDeleteRegistryRunOnce",
                  L"Either the '%s' parameter or the '%s' parameter must be specified.", Params::Self,
                  Params::RegistryValueName);
        return;
    }
    DeleteRegistryRunOnce(valueName);
    line.Set(Params::Result, Words::Success);
}
