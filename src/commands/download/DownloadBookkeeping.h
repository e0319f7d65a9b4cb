#pragma once
// The commands that carry download state across runs and instances: `self` keeps the root URI of
// relative download URIs in the script, `set-special-folder-paths` registers again the special-folder
// variables of downloads that completed earlier. Both run on every pass ("repeat").

#include <string>

class ScriptLine;
struct ScriptRun;
struct SetupEngine;

void RunCommandSelf(SetupEngine& engine, ScriptLine& line);
void RunCommandSetSpecialFolderPaths(ScriptRun& run, ScriptLine& line);

// The earlier `download` line that a later line of the URI closes: the nearest one before `before`
// whose URI names the same file (SameDownloadUri), or -1.
int EarlierDownloadLine(const ScriptRun& run, int before, const std::wstring& uri);
