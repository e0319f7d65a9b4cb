#pragma once
// Sections between `requires-elevation` and `end-elevation`: outside an elevated copy their delegable
// commands are run by one elevated copy of the program, and the parent then marks the section done.

#include "engine/CommandDispatch.h"

#include <initializer_list>
#include <string>

class ScriptLine;
struct ScriptRun;

// Opens the section: outside an elevated copy, delegable commands are handed over from here on. The line
// keeps no result until the section is closed.
StepOutcome RequiresElevationStep(ScriptRun& run, ScriptLine& line);

// Ends an elevated copy with the code of its flags; elsewhere closes the section.
StepOutcome EndElevationStep(ScriptRun& run, ScriptLine& line);

// A delegable command met inside an open section: one elevated copy runs the section, then the parent
// marks it done (from the `requires-elevation` line up to `end-elevation`); retry or fail end the run and
// leave the section open. After an `execute` whose copy asked for a restart at once, only the lines up
// to the next `reboot` or `end-elevation` are marked, so that the `reboot` line runs next.
StepOutcome DelegatedCommandStep(ScriptRun& run, ScriptLine& line);

// Marks the lines from start up to the first line from the current one on whose command is one of stops
// as "success" and moves the processor to the line before that one (or past the end when none follows). A
// `download` among them also marks the nearest earlier `download` of the same URI. start below 0 raises an
// error.
void CloseElevatedCommands(ScriptRun& run, int start, std::initializer_list<const wchar_t*> stops);

// For `validate-folder-permissions`: in an elevated copy the handler's result ends the copy; elsewhere
// the processor goes on.
StepOutcome EndElevatedInstanceAfterFolderPermissions(const ScriptRun& run, int handlerResult);
