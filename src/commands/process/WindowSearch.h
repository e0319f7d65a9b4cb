#pragma once
// Bringing a newly started program's window to the front.

#include <windows.h>

// Looks for a top-level window of the process for about five seconds (it may take a while to open
// one) and moves it to the top of the z-order. Without a known process ID (-1) nothing can match.
void BringProcessWindowToTop(DWORD processId);
