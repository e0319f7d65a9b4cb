#pragma once
// Restarting Windows.

#include <windows.h>

// Enables the shutdown privilege and restarts; false when the token, the privilege or the restart fails.
bool RestartWindows(DWORD reason, bool force);
