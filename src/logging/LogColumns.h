#pragma once
// The columns of a log line: identifiers (their order is the registry's and the header's) and names.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

enum class LogColumn
{
    Entry,
    Message,
    Category,
    Severity,
    ThreadID,
    ProcessID,
    ModuleName,
    ModulePath,
    ProcessName,
    ProcessPath,
    MemUsage,
    DateTime,
    TickCount,
    PerfCount,
    KernelTime,
    UserTime,
    TotalTime,
    SourceFile,
    SourceLine,
    SourceFileLine,
};

inline constexpr std::size_t LogColumnCount = 20;

const wchar_t* LogColumnName(LogColumn column);

// Case-insensitive; nothing for a word that names no column.
std::optional<LogColumn> FindLogColumn(std::wstring_view name);

// Used when the Columns key does not exist.
std::vector<LogColumn> DefaultLogColumns();
