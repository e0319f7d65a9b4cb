#pragma once
// The `abort` command: ends the run on request, by force, on a registry condition or in background
// mode.

class ScriptLine;
struct SetupEngine;

// True when the run must end; retry is set when it must end with "retry". Never sets the abort flag.
bool RunCommandAbort(SetupEngine& engine, ScriptLine& line, bool& retry);
