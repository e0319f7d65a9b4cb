#pragma once
// Acting on an installed product named by its product code or upgrade code: `reinstall` and `uninstall`.

class ScriptLine;
struct SetupEngine;

void RunCommandReinstall(SetupEngine& engine, ScriptLine& line);
void RunCommandUninstall(SetupEngine& engine, ScriptLine& line);
