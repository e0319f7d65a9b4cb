#pragma once
// The current user's RunOnce entries, through which a setup interrupted by a restart resumes.

#include <string>

inline constexpr wchar_t RunOnceKeyPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Deletes one value of the RunOnce key; a missing value or key is not an error.
void DeleteRegistryRunOnce(const std::wstring& valueName);
