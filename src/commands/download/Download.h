#pragma once
// The `download` command: one file through the run's BITS client, in the foreground with the progress
// dialog or in the background. The line records the job ID and the absolute URI and path; a background
// line that started a job keeps no result, so it runs again until a foreground line takes the job over.

#include "engine/CommandDispatch.h"

class BitsClient;

// False when the run must end with "fail" (a parameter missing, an unknown special folder, a failed
// download).
bool RunCommandDownload(ScriptRun& run, ScriptLine& line, BitsClient* client);

StepOutcome DownloadStep(ScriptRun& run, ScriptLine& line);
