#include "commands/ScriptFlow.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"

StepOutcome SaveStep(ScriptRun& run, ScriptLine&)
{
    run.saveRequested = true; // the processor stores the line as "success" and saves the file
    return StepOutcome::Continue();
}

// Reached only outside skipped blocks: the block being closed was entered, so its conditional line is
// marked done together with this one.
StepOutcome EndIfStep(ScriptRun& run, ScriptLine& line)
{
    run.CloseNearestOpenConditional();
    line.Set(Params::Result, Words::Success);
    return StepOutcome::Continue();
}
