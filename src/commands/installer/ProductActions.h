#pragma once
// Acting on an installed product named by its product code or upgrade code: `reinstall` and `uninstall`.

#include <windows.h>

class ScriptLine;
struct SetupEngine;

void RunCommandReinstall(SetupEngine& engine, ScriptLine& line);
void RunCommandUninstall(SetupEngine& engine, ScriptLine& line);

// The installer's code for a reinstallation or removal: `result` and `msi-result` on the line, the
// reboot flag and the log (`function` names the Windows Installer call). These commands never abort.
void RecordProductActionOutcome(SetupEngine& engine, ScriptLine& line, UINT code, const wchar_t* function,
                                const char* category);
