#pragma once
// The `reboot` command: when a restart is pending, arrange the resume after it and end the run.

#include "engine/CommandDispatch.h"

#include <string>

class ScriptLine;

// True when the restart was flagged (the processor then ends the run). `pending` is the processor's
// verdict on the reboot flag; `linesFollow` whether the script goes on after this line.
bool RunCommandReboot(ScriptLine& line, const std::wstring& scriptPath, bool pending, bool linesFollow);

// Decides whether a restart is pending and ends the run when the handler flagged one.
StepOutcome RebootStep(ScriptRun& run, ScriptLine& line);
