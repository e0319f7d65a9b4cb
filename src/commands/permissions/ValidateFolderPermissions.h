#pragma once
// `validate-folder-permissions`: makes sure the Administrators group and SYSTEM have full control over
// an install folder and its children, and that this process's user owns it (or a file in it); repairs
// what it can, and hands what it cannot repair to an elevated copy of the program.

#include "engine/CommandDispatch.h"

class ScriptLine;
struct ScriptRun;

// 0 when the folder is usable (or is no folder at all), 2 when it cannot be repaired or is refused, or
// the exit code of the elevated copy. Marks the line "success" for 0, else "failure".
int RunCommandValidateFolderPermissions(ScriptRun& run, ScriptLine& line);

// In an elevated copy the command is the copy's whole job: the run ends with its result.
StepOutcome ValidateFolderPermissionsStep(ScriptRun& run, ScriptLine& line);
