#pragma once
// Steps of the commands whose treatment belongs to the processor itself.

#include "engine/CommandDispatch.h"

StepOutcome AbortStep(ScriptRun& run, ScriptLine& line);
StepOutcome SaveStep(ScriptRun& run, ScriptLine& line);
StepOutcome EndIfStep(ScriptRun& run, ScriptLine& line);
StepOutcome CheckIfLtsVersionStep(ScriptRun& run, ScriptLine& line);
StepOutcome RebootStep(ScriptRun& run, ScriptLine& line);
