#pragma once
// The `reboot` command: when a restart is pending, arrange the resume after it and end the run.

#include "engine/CommandDispatch.h"

#include <string>

class ScriptLine;

// A restart is wanted when one is pending or the line forces it.
bool IsRestartWanted(const ScriptLine& line, bool pending);

// True when the restart was flagged (the processor then ends the run). `pending` is the processor's
// verdict on the reboot flag; `linesFollow` whether the script goes on after this line.
bool RunCommandReboot(ScriptLine& line, const std::wstring& scriptPath, bool pending, bool linesFollow);

// Decides whether a restart is pending and ends the run when the handler flagged one. After a fatal
// failure (the abort flag) a wanted restart is not arranged: a pending resume is removed and the run ends
// with "fail"; the line keeps "failure".
StepOutcome RebootStep(ScriptRun& run, ScriptLine& line);
