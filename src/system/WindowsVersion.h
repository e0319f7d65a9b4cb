#pragma once
// The running Windows version: the record read at start-up, and the one version test, which logs the
// current and the required version. Start-up and the long-term-support switch both ask it.

#include <windows.h>

// Fills the OS version record (GetVersionExW); false on failure.
bool ReadOsVersion();

// True when Windows is at least the given version: major and minor compared with `condition`
// (VER_GREATER_EQUAL, ...), service pack and build at least the given ones (VerifyVersionInfoW).
bool IsSupportedWindowsVersion(BYTE condition, DWORD major, DWORD minor, WORD servicePackMajor,
                               WORD servicePackMinor, DWORD build);
