#pragma once
// The hand-over of `validate-folder-permissions` to an elevated copy of the program, when a normal
// instance could not repair the folder. The copy runs the same line again and its exit code becomes the
// command's result.

class ScriptLine;
struct ScriptRun;

// The one place where the command starts the elevated copy; returns the copy's exit code.
int RunInElevatedCopy(ScriptRun& run, ScriptLine& line);
