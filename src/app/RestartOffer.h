#pragma once
// The restart a script asked for, at the end of the run.

#include "engine/ExitCodes.h"

// With ExitRebootNow restarts at once; otherwise asks the user (MessageRestartQuestion) and restarts on Yes.
void OfferRestart(ExitCode returnCode);
