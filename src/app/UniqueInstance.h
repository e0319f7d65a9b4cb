#pragma once
// At most one ordinary instance of the program runs at a time.

#include "engine/ExitCodes.h"

#include <windows.h>

#include <string>

// ExitSuccess when no other process of this name runs (the parent, when given, does not count), else shows
// MessageAlreadyRunning and returns ExitFail.
ExitCode VerifyUniqueInstance(const std::wstring& moduleName, DWORD parentProcessId);

// The first process other than `ownId` and `parentId` whose executable name equals `moduleName` in
// full, without regard to case; 0 when there is none.
DWORD FindOtherInstance(const std::wstring& moduleName, DWORD ownId, DWORD parentId, bool& enumerated);
