#pragma once
// `start-windows-service`: makes a disabled Windows service startable (manual start). The service is not
// started and nothing else of its configuration changes.

#include <string>

class ScriptLine;
struct SetupEngine;

// True when every step succeeded.
bool StartWindowsService(const std::wstring& serviceName);

// On failure with `abort-on-failure`: the line's box, then the abort flag and "failure".
void RunCommandStartWindowsService(SetupEngine& engine, ScriptLine& line);
