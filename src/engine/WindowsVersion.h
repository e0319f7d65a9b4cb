#pragma once
// The version test of the running Windows, shared by the start-up check and the long-term-support switch.

#include <windows.h>

// True when Windows is at least the given version: major and minor compared with `condition`
// (VER_GREATER_EQUAL, ...), service pack and build at least the given ones (VerifyVersionInfoW).
bool VerifyWindowsVersion(BYTE condition, DWORD major, DWORD minor, WORD servicePackMajor,
                          WORD servicePackMinor, DWORD build);
