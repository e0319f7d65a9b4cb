#pragma once
// The commands that carry download state across runs and instances: `self` keeps the root URI of
// relative download URIs in the script, `set-special-folder-paths` registers again the special-folder
// variables of downloads that completed earlier. Both run on every pass ("repeat").

class ScriptLine;
struct ScriptRun;
struct SetupEngine;

void RunCommandSelf(SetupEngine& engine, ScriptLine& line);
void RunCommandSetSpecialFolderPaths(ScriptRun& run, ScriptLine& line);
