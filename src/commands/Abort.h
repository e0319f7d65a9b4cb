#pragma once
// The `abort` command: ends the run on request, by force, on a registry condition or in background
// mode.

#include "engine/CommandDispatch.h"

class ScriptLine;
struct SetupEngine;

// True when the run must end; retry is set when it must end with "retry". Never sets the abort flag.
bool RunCommandAbort(SetupEngine& engine, ScriptLine& line, bool& retry);

// Ends the run with "retry", or with the code of the flags, when the handler says so.
StepOutcome AbortStep(ScriptRun& run, ScriptLine& line);
