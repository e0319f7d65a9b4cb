#pragma once
// Who writes the log: the executable and the module that initialised logging.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

struct LogIdentity
{
    std::wstring processPath; // lower case
    std::wstring processName; // case unchanged
    std::wstring modulePath;  // lower case
    std::wstring moduleName;  // file name part of modulePath, hence lower case
};

// Only A-Z become a-z; every other character stays as it is.
std::wstring LowerCaseAscii(std::wstring_view text);

// The part after the last backslash (or slash), the whole text when there is none.
std::wstring_view FileNamePart(std::wstring_view path);

// Nothing when a module path cannot be read, when the executable's full path is shorter than 5
// characters or lacks a three-letter extension, or when the module's path is shorter than 5.
std::optional<LogIdentity> ReadLogIdentity(HMODULE module);
