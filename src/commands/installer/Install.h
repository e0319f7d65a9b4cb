#pragma once
// The `install` command: a Windows Installer package copied into the installers directory, its
// signature checked, and installed with the line's properties, transform and UI level.

class ScriptLine;
struct SetupEngine;

void RunCommandInstall(SetupEngine& engine, ScriptLine& line);
