#pragma once
// The text of each column of an entry line.

#include "logging/LogColumns.h"
#include "logging/LogIdentity.h"
#include "logging/MemoryUsage.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LogEntryFields
{
    std::uint32_t entryNumber = 0;
    std::uint32_t severity = 0;
    std::wstring_view category;
    std::wstring_view message;
};

// What the columns take from the process rather than from the entry.
struct LogLineSources
{
    const LogIdentity* identity = nullptr;
    GetProcessMemoryInfoFunction getProcessMemoryInfo = nullptr;
};

inline constexpr std::size_t LogLineReserve = 4096;

// The configured columns separated by TAB, then CR LF.
std::wstring BuildLogLine(const std::vector<LogColumn>& columns, const LogEntryFields& entry,
                          const LogLineSources& sources);

// The column names separated by TAB, then CR LF.
std::wstring BuildColumnNamesLine(const std::vector<LogColumn>& columns);

// YYYY-MM-DDTHH:MM:SSZ
std::wstring FormatLogDateTime(const SYSTEMTIME& time);

const wchar_t* SeverityText(std::uint32_t severity);

// Working set in KiB followed by "K"; "N/A" without the function or when it fails.
std::wstring MemUsageText(GetProcessMemoryInfoFunction getProcessMemoryInfo);
