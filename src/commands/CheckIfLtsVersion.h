#pragma once
// The `check-if-lts-version` command: on a Windows older than the line's version, the run goes on with
// the long-term-support script downloaded from the line's URL in place of the current one.

#include "engine/CommandDispatch.h"
#include "engine/ScriptRun.h"

#include <functional>
#include <string>

// True when the running Windows is older than the line's version (major.minor.service-pack major.minor;
// missing components read as 0).
bool RunCommandCheckIfLtsVersion(const ScriptLine& line);

// Downloads a script, points both paths at it and sets the root URI; success or fail.
using ScriptDownload = std::function<ExitCode(const std::wstring& url, ScriptPaths& paths)>;

// The command with the script download given; the step passes DownloadScriptAtUrl with the run's client.
StepOutcome CheckIfLtsVersion(ScriptRun& run, ScriptLine& line, const ScriptDownload& download);

StepOutcome CheckIfLtsVersionStep(ScriptRun& run, ScriptLine& line);
