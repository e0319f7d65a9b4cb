#pragma once
// The elevated copy of the program: a second process started on the saved journal that runs an
// elevated section (or another command's elevated work) and reports its outcome as its exit code.

#include "engine/ExitCodes.h"

class ScriptLine;
struct ScriptRun;

// Saves the journal and holds it (no writer, no rename, no delete) while the copy runs; starts the copy
// with the journal's SHA-256 on its command line (ElevatedCommandLine), waits for it and folds its exit code
// into the run: 3 and 4 raise the reboot flag; a code outside 0 to 4 (a crash, a kill) counts as fail.
// Returns that code, or retry / fail without starting a copy (background mode after `abort`, no journal, the
// start failed or was cancelled: its box shown). Sets the line's result: "success" for 0, 3 and 4, else
// "failure".
ExitCode SpawnElevatedInstance(ScriptRun& run, ScriptLine& line);
