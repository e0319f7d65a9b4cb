/*
 * Holds the names of the log columns in a table indexed by each LogColumn's numeric value.
 * LogColumnName reads the table directly, while FindLogColumn searches it linearly with
 * case-insensitive comparison, returning the identifier of the first match. DefaultLogColumns
 * supplies the fixed five-column layout.
 */
#include "logging/LogColumns.h"

#include <cwctype>

namespace
{
// Each name sits at the index of its enumerator, so this order must follow the enum exactly.
constexpr std::array<const wchar_t*, LogColumnCount> ColumnNames = {
    L"Entry",     L"Message",    L"Category",   L"Severity",    L"ThreadID",
    L"ProcessID", L"ModuleName", L"ModulePath", L"ProcessName", L"ProcessPath",
    L"MemUsage",  L"DateTime",   L"TickCount",  L"PerfCount",   L"KernelTime",
    L"UserTime",  L"TotalTime",  L"SourceFile", L"SourceLine",  L"SourceFileLine",
};

// Lengths are compared first; then each character pair is compared after towlower.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}
} // namespace

const wchar_t* LogColumnName(LogColumn column)
{
    // No range check is made; column must be one of the declared enumerators.
    return ColumnNames[static_cast<std::size_t>(column)];
}

std::optional<LogColumn> FindLogColumn(std::wstring_view name)
{
    for (std::size_t id = 0; id < ColumnNames.size(); ++id)
    {
        if (EqualsIgnoringCase(name, ColumnNames[id]))
            return static_cast<LogColumn>(id);
    }
    return std::nullopt;
}

std::vector<LogColumn> DefaultLogColumns()
{
    return {LogColumn::DateTime, LogColumn::ThreadID, LogColumn::Severity, LogColumn::Category,
            LogColumn::Message};
}
