#pragma once
// The script processor: runs the loaded script lines and journals their results.

#include "engine/ScriptRun.h"

struct SetupEngine;

// Processes engine.scriptLines from the first line with the commands of seams.commands and returns the
// run's code. The journal is
// written to paths.output at the end, at `save`, and before an error that escapes a command propagates
// (the line that raised it keeps its old text, so it runs again next time).
ExitCode ProcessScript(SetupEngine& engine, ScriptPaths& paths, const ProcessorSeams& seams);
