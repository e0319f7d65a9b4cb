#pragma once
// The current user's RunOnce entries, through which a setup interrupted by a restart resumes.

#include "engine/Keywords.h"

#include <string>

inline constexpr wchar_t RunOnceKeyPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Writes one RunOnce value. An empty command line starts this program again on `scriptPath` (value
// "PavexSetup"). Failures to open the key or set the value are raised.
void WriteRunOnceRegistryValue(std::wstring commandLine, std::wstring valueName,
                               const std::wstring& scriptPath);

// Deletes one value of the RunOnce key; a missing value or key is not an error.
void DeleteRegistryRunOnce(const std::wstring& valueName);
