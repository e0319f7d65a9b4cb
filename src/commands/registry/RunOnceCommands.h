#pragma once
// `write-registry-run-once` and `delete-registry-run-once`: the current user's RunOnce entries, through
// which this program (`self`) or another one runs once at the next logon.

#include <string>

class ScriptLine;
struct ScriptRun;

// A `self` entry resumes the run's journal.
void RunCommandWriteRegistryRunOnce(ScriptRun& run, ScriptLine& line);
void RunCommandDeleteRegistryRunOnce(ScriptLine& line);
