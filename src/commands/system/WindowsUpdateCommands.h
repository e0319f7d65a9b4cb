#pragma once
// `windows-update-pause` and `windows-update-resume`, through the run's one WindowsUpdateClient.

class ScriptLine;
struct ScriptRun;

void RunCommandWindowsUpdatePause(ScriptRun& run, ScriptLine& line);
// Resumes only when no restart is flagged: after a restart Windows Update resumes by itself.
void RunCommandWindowsUpdateResume(ScriptRun& run, ScriptLine& line);
