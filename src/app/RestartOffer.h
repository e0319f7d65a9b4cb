#pragma once
// The restart a script asked for, at the end of the run.

#include "engine/ExitCodes.h"

// With "reboot now" (4) restarts at once; otherwise asks the user (message 217) and restarts on Yes.
void OfferRestart(ExitCode returnCode);
