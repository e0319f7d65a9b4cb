/*
 * Builds the text lines written to the log file. BuildLogLine walks the configured column list and
 * appends each column's text, with a TAB between columns and CR LF at the end. A column's text
 * comes either from the entry's own fields or from a process or system query made while the line
 * is being built, so thread, clock and memory values are those of the moment of writing. Numbers
 * are turned into digits by hand, straight into the wide string. The same date layout is used for
 * entries and for the header.
 */
#include "logging/LogColumnText.h"

#include "logging/Log.h"

#include <array>

namespace
{
// Digits are collected least significant first, then pushed in reverse. Twenty slots hold the
// largest 64-bit value, which has 20 digits. The do-while writes "0" for zero. For example, 305 is
// stored as 5,0,3 and appended as "305".
void AppendDecimal(std::wstring& line, std::uint64_t value)
{
    std::array<wchar_t, 20> digits{};
    std::size_t count = 0;
    do
    {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0)
        line.push_back(digits[--count]);
}

void AppendSignedDecimal(std::wstring& line, std::int64_t value)
{
    if (value < 0)
    {
        line.push_back(L'-');
        // The negation is done in unsigned arithmetic so the most negative value works: its
        // magnitude, 9223372036854775808, fits in uint64 but would overflow a signed negation.
        AppendDecimal(line, 0 - static_cast<std::uint64_t>(value));
        return;
    }
    AppendDecimal(line, static_cast<std::uint64_t>(value));
}

// Writes lower-case hex after "0x" with no leading zeros. Eight slots cover 32 bits; for example,
// 0x1A4 is stored as 4,a,1 and appended as "0x1a4".
void AppendHex(std::wstring& line, std::uint32_t value)
{
    static constexpr wchar_t HexDigits[] = L"0123456789abcdef";
    line += L"0x";
    std::array<wchar_t, 8> digits{};
    std::size_t count = 0;
    do
    {
        digits[count++] = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count != 0)
        line.push_back(digits[--count]);
}

// Only the last two decimal digits are written, with a leading zero: 7 becomes "07" and 123
// becomes "23".
void AppendTwoDigits(std::wstring& line, unsigned value)
{
    line.push_back(static_cast<wchar_t>(L'0' + value / 10 % 10));
    line.push_back(static_cast<wchar_t>(L'0' + value % 10));
}

// The year is written as two pairs, so it always has four digits with leading zeros. The trailing
// Z is correct only for a UTC time, such as the one GetSystemTime fills.
void AppendDateTime(std::wstring& line, const SYSTEMTIME& time)
{
    AppendTwoDigits(line, time.wYear / 100);
    AppendTwoDigits(line, time.wYear % 100);
    line.push_back(L'-');
    AppendTwoDigits(line, time.wMonth);
    line.push_back(L'-');
    AppendTwoDigits(line, time.wDay);
    line.push_back(L'T');
    AppendTwoDigits(line, time.wHour);
    line.push_back(L':');
    AppendTwoDigits(line, time.wMinute);
    line.push_back(L':');
    AppendTwoDigits(line, time.wSecond);
    line.push_back(L'Z');
}

// One line per entry: the message's own breaks and TABs would split it or shift its columns.
void AppendMessage(std::wstring& line, std::wstring_view message)
{
    for (const wchar_t c : message)
        line.push_back(c == L'\t' || c == L'\r' || c == L'\n' ? L' ' : c);
}

// Joins the two 32-bit halves into one count of 100-nanosecond units.
std::uint64_t FileTimeCount(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

enum class ProcessTime
{
    Kernel,
    User,
    Total,
};

// The GetProcessTimes result is not checked; because the structures start at zero, a failed call
// writes 0. Values are raw 100-nanosecond counts, and Total is the sum of kernel and user.
void AppendProcessTime(std::wstring& line, ProcessTime which)
{
    FILETIME creation{}, exit{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    const std::uint64_t kernelCount = FileTimeCount(kernel);
    const std::uint64_t userCount = FileTimeCount(user);
    AppendDecimal(line, which == ProcessTime::Kernel ? kernelCount
                        : which == ProcessTime::User ? userCount
                                                     : kernelCount + userCount);
}

// The module and process columns dereference sources.identity, so it must be set when any of them
// is configured. The source columns append no text but still get their separating TAB.
void AppendColumnText(std::wstring& line, LogColumn column, const LogEntryFields& entry,
                      const LogLineSources& sources)
{
    switch (column)
    {
    case LogColumn::Entry:
        AppendDecimal(line, entry.entryNumber);
        break;
    case LogColumn::Message:
        AppendMessage(line, entry.message);
        break;
    case LogColumn::Category:
        line += entry.category;
        break;
    case LogColumn::Severity:
        line += SeverityText(entry.severity);
        break;
    case LogColumn::ThreadID:
        AppendHex(line, GetCurrentThreadId());
        break;
    case LogColumn::ProcessID:
        AppendHex(line, GetCurrentProcessId());
        break;
    case LogColumn::ModuleName:
        line += sources.identity->moduleName;
        break;
    case LogColumn::ModulePath:
        line += sources.identity->modulePath;
        break;
    case LogColumn::ProcessName:
        line += sources.identity->processName;
        break;
    case LogColumn::ProcessPath:
        line += sources.identity->processPath;
        break;
    case LogColumn::MemUsage:
        line += MemUsageText(sources.getProcessMemoryInfo);
        break;
    case LogColumn::DateTime:
    {
        SYSTEMTIME now{};
        GetSystemTime(&now);
        AppendDateTime(line, now);
        break;
    }
    case LogColumn::TickCount:
        AppendDecimal(line, GetTickCount());
        break;
    case LogColumn::PerfCount:
    {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        AppendSignedDecimal(line, counter.QuadPart);
        break;
    }
    case LogColumn::KernelTime:
        AppendProcessTime(line, ProcessTime::Kernel);
        break;
    case LogColumn::UserTime:
        AppendProcessTime(line, ProcessTime::User);
        break;
    case LogColumn::TotalTime:
        AppendProcessTime(line, ProcessTime::Total);
        break;
    case LogColumn::SourceFile:
    case LogColumn::SourceLine:
    case LogColumn::SourceFileLine:
        break; // accepted by every log call, written nowhere
    }
}
} // namespace

// With n columns there are n-1 TABs; an empty list yields just CR LF. The reserve avoids regrowth
// for typical lines, and longer messages still grow the string.
std::wstring BuildLogLine(const std::vector<LogColumn>& columns, const LogEntryFields& entry,
                          const LogLineSources& sources)
{
    std::wstring line;
    line.reserve(LogLineReserve);
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        if (i != 0)
            line.push_back(L'\t');
        AppendColumnText(line, columns[i], entry, sources);
    }
    line += L"\r\n";
    return line;
}

// Uses the same separators as BuildLogLine, so the header names line up with the entry columns.
std::wstring BuildColumnNamesLine(const std::vector<LogColumn>& columns)
{
    std::wstring line;
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        if (i != 0)
            line.push_back(L'\t');
        line += LogColumnName(columns[i]);
    }
    line += L"\r\n";
    return line;
}

std::wstring FormatLogDateTime(const SYSTEMTIME& time)
{
    std::wstring text;
    AppendDateTime(text, time);
    return text;
}

// Only a single severity bit has a name. A combined mask or 0 gives "N/A".
const wchar_t* SeverityText(std::uint32_t severity)
{
    switch (severity)
    {
    case SeverityError:
        return L"Error";
    case SeverityWarning:
        return L"Warning";
    case SeverityInfo:
        return L"Info";
    case SeverityDebug:
        return L"Debug";
    default:
        return L"N/A";
    }
}

std::wstring MemUsageText(GetProcessMemoryInfoFunction getProcessMemoryInfo)
{
    PROCESS_MEMORY_COUNTERS counters{};
    // The size field is set before the call, as the PSAPI structure requires.
    counters.cb = sizeof(counters);
    if (getProcessMemoryInfo == nullptr ||
        !getProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return L"N/A";
    std::wstring text;
    // Shifting by 10 truncates to whole KiB. For example, 1,500,000 bytes becomes "1464K".
    AppendDecimal(text, counters.WorkingSetSize >> 10);
    text.push_back(L'K');
    return text;
}
