#include "commands/CheckIfLtsVersion.h"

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
