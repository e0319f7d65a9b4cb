#pragma once
// The `enable-msi-log` command: Windows Installer's own log for the rest of the process.

class ScriptLine;
struct SetupEngine;

void RunCommandEnableMSILog(SetupEngine& engine, ScriptLine& line);
