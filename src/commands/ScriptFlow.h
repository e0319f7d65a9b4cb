#pragma once
// Commands that only steer the processor: `save` writes the journal now, `end-if` closes a block.

#include "engine/CommandDispatch.h"

StepOutcome SaveStep(ScriptRun& run, ScriptLine& line);
StepOutcome EndIfStep(ScriptRun& run, ScriptLine& line);
