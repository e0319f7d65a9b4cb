#pragma once
// The running Windows version: the record read at start-up and the version tests.

#include <windows.h>

// Fills the OS version record (GetVersionExW); false on failure.
bool ReadOsVersion();

// True when Windows is at least (major, minor with `condition`; service pack and build at least).
bool IsSupportedWindowsVersion(BYTE condition, DWORD major, DWORD minor, WORD servicePackMajor,
                               WORD servicePackMinor, DWORD build);
