#pragma once
// The life of the process: start-up checks, the run, the restart it asked for, and the exit code.

#include "engine/ExitCodes.h"

#include <windows.h>

// Returns the process exit code: 0 success, 1 retry, 2 fail, 3 reboot, 4 reboot now.
ExitCode RunProcess(HINSTANCE instance);
