#pragma once
// The `execute` command: starts a program, optionally elevated, brings its window to the front, waits
// for it and acts on its exit code.

#include "engine/CommandDispatch.h"

class ScriptLine;
struct SetupEngine;

// False only when the program was not started (an unknown special folder, a failed start); a missing
// program or an `if-elevated` that does not fit leave the preset "failure" and return true.
bool RunCommandExecute(SetupEngine& engine, ScriptLine& line);

// A program that was not started ends the run with "fail" without storing the line, so that a later
// run starts it again.
StepOutcome ExecuteStep(ScriptRun& run, ScriptLine& line);
