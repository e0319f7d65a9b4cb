#pragma once
// The elevated copy of the program: a second process started on the saved journal that runs an
// elevated section (or another command's elevated work) and reports its outcome as its exit code.

#include "engine/ExitCodes.h"

#include <windows.h>

#include <string>

class ScriptLine;
struct ScriptRun;

// The copy's parameters: the switch, the journal to read, the sequence number and the parent's process
// ID in the places the copy reads them, then the parent's own quiet and background switches, so that a
// quiet or background run stays one.
std::wstring ElevatedInstanceParameters(const std::wstring& outputPath, int sequence, DWORD parentProcessId,
                                        bool quiet, bool background);

// Saves the journal, starts the copy, waits for it and folds its exit code into the run: 3 and 4 raise
// the reboot flag; a code outside 0 to 4 (a crash, a kill) counts as fail. Returns that code, or retry /
// fail without starting a copy (background mode after `abort`, no journal, the start failed or was
// cancelled: its box shown). Sets the line's result: "success" for 0, 3 and 4, else "failure".
ExitCode SpawnElevatedInstance(ScriptRun& run, ScriptLine& line);
