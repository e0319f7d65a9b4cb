/*
 * Keeps the download state that later lines and later runs need: the root URI for relative
 * download URIs, the special-folder variables of completed downloads, and the lookup of an earlier
 * download line by URI. Both commands mark their lines repeat, so they run again on each pass.
 */
#include "commands/download/DownloadBookkeeping.h"

#include "commands/download/DownloadPaths.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

void RunCommandSelf(SetupEngine& engine, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandSelf";
    const std::wstring uri = line.Get(Params::Uri);
    // A root URI the engine already knows wins and is written onto the line. The line's own URI
    // becomes the root only when the engine has none, and with neither nothing changes.
    if (!engine.variables.rootUri.empty())
    {
        LOG_INFO(Category, L"Setting '%s' command's '%s' parameter to '%s'.", Commands::Self, Params::Uri,
                 engine.variables.rootUri.c_str());
        line.Set(Params::Uri, engine.variables.rootUri);
    }
    else if (!uri.empty())
    {
        LOG_INFO(Category, L"Setting the root URI from the '%s' command's '%s' parameter to '%s'.",
                 Commands::Self, Params::Uri, uri.c_str());
        engine.variables.rootUri = uri;
    }
    line.Set(Params::Result, Words::Repeat);
}

// Walks back from the nearest line, so where two completed downloads share a name the earlier wins.
void RunCommandSetSpecialFolderPaths(ScriptRun& run, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandSetSpecialFolderPaths";
    LOG_INFO(Category, L"Setting special folder paths from completed download jobs.");
    for (int index = run.CurrentLine() - 1; index >= 0; --index)
    {
        const ScriptLine earlier = run.LineAt(index);
        if (earlier.Command() != Commands::Download || earlier.Get(Params::Result) != Words::Success)
            continue;
        // A download without a special-folder name gives the key %%, which is skipped below.
        const std::wstring key = L"%" + earlier.Get(Params::SpecialFolderName) + L"%";
        const std::wstring path = earlier.Get(Params::FilePath);
        if (!earlier.Has(Params::CopyJobId) || key == L"%%" || path.empty())
            continue;
        LOG_INFO(Category, L"Adding special folder map entry, name '%s', value '%s'.", key.c_str(),
                 path.c_str());
        run.engine.variables.specialFolders[key] = path;
    }
    line.Set(Params::Result, Words::Repeat);
}

int EarlierDownloadLine(const ScriptRun& run, int before, const std::wstring& uri)
{
    // URIs match when they are equal or one ends the other at a path boundary, so a relative and
    // an absolute URI of the same file pair up.
    return run.FindEarlierLine(before,
                               [&uri](const ScriptLine& earlier) {
                                   return earlier.Command() == Commands::Download &&
                                          SameDownloadUri(earlier.Get(Params::Uri), uri);
                               });
}
