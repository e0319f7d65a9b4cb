#pragma once
// The `check-if-lts-version` command: on a Windows older than the line's version, the run goes on with
// the long-term-support script downloaded from the line's URL in place of the current one.

#include "engine/CommandDispatch.h"

StepOutcome CheckIfLtsVersionStep(ScriptRun& run, ScriptLine& line);
