#pragma once
// The restart a script asked for, at the end of the run.

// With "reboot now" (4) restarts at once; otherwise asks the user (message 217) and restarts on Yes.
void OfferRestart(int returnCode);
