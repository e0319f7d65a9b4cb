/*
 * Tests the text side of logging without registry or file: BuildLogLine turning chosen columns and
 * one entry's fields into a line, FormatLogDateTime, MemUsageText, and the mapping between column
 * names and LogColumn values. Each line is built from a column list, a LogEntryFields value and a
 * LogLineSources that carries the process identity strings and the memory function directly. The
 * tests can therefore fix every input except the clock, thread, process and timing values. For
 * those, the expected text is rebuilt from the same Windows calls, or only its shape is matched
 * with a regex.
 */
#include "logging/LogColumnText.h"
#include "logging/Log.h"
#include "logging/LogColumns.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>

namespace
{
// Builds the expected id text with the same lower-case, unpadded "0x%x" form the line builder is
// required to use. Fifteen characters are more than "0x" plus eight hex digits need.
std::wstring Hex(DWORD value)
{
    wchar_t text[16] = {};
    _snwprintf(text, 15, L"0x%x", value);
    return text;
}

class LogLineTest : public ::testing::Test
{
  protected:
    // The default entry is all zeros with empty texts, which is enough for the columns that do not
    // read the entry.
    std::wstring Line(std::vector<LogColumn> columns, LogEntryFields entry = {}) const
    {
        return BuildLogLine(columns, entry, LogLineSources{&m_identity, m_memoryInfo});
    }

    LogIdentity m_identity{L"c:\\program files\\pavex\\pavexsetup.exe", L"PavexSetup.exe",
                           L"c:\\program files\\pavex\\pavexsetup.exe", L"pavexsetup.exe"};
    // Null means no memory function, so a MemUsage column would read N/A. None of the line tests
    // here ask for that column.
    GetProcessMemoryInfoFunction m_memoryInfo = nullptr;
};

TEST_F(LogLineTest, ColumnsAreSeparatedByOneTabAndTheLineEndsInCrLf)
{
    const LogEntryFields entry{7, SeverityWarning, L"RunCommandInstall", L"Installing."};
    EXPECT_EQ(Line({LogColumn::Entry, LogColumn::Category, LogColumn::Severity, LogColumn::Message}, entry),
              L"7\tRunCommandInstall\tWarning\tInstalling.\r\n");
}

TEST_F(LogLineTest, NoColumnsGiveAnEmptyLine)
{
    EXPECT_EQ(Line({}), L"\r\n");
}

TEST_F(LogLineTest, MessageTabsAndLineBreaksBecomeSpaces)
{
    const LogEntryFields entry{0, SeverityInfo, L"Run", L"a\tb\r\nc\nd\re"};
    EXPECT_EQ(Line({LogColumn::Message}, entry), L"a b  c d e\r\n");
}

// Unlike the Message column, the Category column is not cleaned: its tab is written as given, even
// though it makes the line look like one more column.
TEST_F(LogLineTest, CategoryIsWrittenAsGiven)
{
    const LogEntryFields entry{0, SeverityInfo, L"Cat\tegory", L""};
    EXPECT_EQ(Line({LogColumn::Category}, entry), L"Cat\tegory\r\n");
}

// Only the four named severities have a text. Any other value, here 0, 3 and 16, prints N/A
// instead of failing.
TEST_F(LogLineTest, SeverityTexts)
{
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {SeverityError, L"Error\r\n"},
        {SeverityWarning, L"Warning\r\n"},
        {SeverityInfo, L"Info\r\n"},
        {SeverityDebug, L"Debug\r\n"},
        {0, L"N/A\r\n"},
        {3, L"N/A\r\n"},
        {16, L"N/A\r\n"},
    };
    for (const auto& [severity, text] : cases)
        EXPECT_EQ(Line({LogColumn::Severity}, {0, severity, L"", L""}), text) << severity;
}

TEST_F(LogLineTest, ThreadAndProcessIdsAreLowerCaseHexWithoutPadding)
{
    EXPECT_EQ(Line({LogColumn::ThreadID, LogColumn::ProcessID}),
              Hex(GetCurrentThreadId()) + L"\t" + Hex(GetCurrentProcessId()) + L"\r\n");
    EXPECT_EQ(Hex(0xAB), L"0xab");
}

TEST_F(LogLineTest, EntryCounterIsUnsignedDecimal)
{
    // The counter prints as unsigned: 0xFFFFFFFF gives 4294967295, not -1.
    EXPECT_EQ(Line({LogColumn::Entry}, {0xFFFFFFFFu, 0, L"", L""}), L"4294967295\r\n");
    EXPECT_EQ(Line({LogColumn::Entry}, {0, 0, L"", L""}), L"0\r\n");
}

TEST_F(LogLineTest, IdentityColumns)
{
    EXPECT_EQ(
        Line({LogColumn::ModuleName, LogColumn::ModulePath, LogColumn::ProcessName, LogColumn::ProcessPath}),
        L"pavexsetup.exe\tc:\\program files\\pavex\\pavexsetup.exe\tPavexSetup.exe\t"
        L"c:\\program files\\pavex\\pavexsetup.exe\r\n");
}

// The three source columns take up their places but are always empty, so three empty columns
// before the message give three tabs.
TEST_F(LogLineTest, SourceColumnsStayEmpty)
{
    EXPECT_EQ(
        Line({LogColumn::SourceFile, LogColumn::SourceLine, LogColumn::SourceFileLine, LogColumn::Message},
             {0, SeverityInfo, L"Run", L"text"}),
        L"\t\t\ttext\r\n");
}

// Only the shape is checked, since these values change from run to run. PerfCount alone is allowed
// a minus sign, and DateTime must end in Z with no fraction.
TEST_F(LogLineTest, NumericColumnsAreDecimal)
{
    const std::wstring line = Line({LogColumn::TickCount, LogColumn::PerfCount, LogColumn::KernelTime,
                                    LogColumn::UserTime, LogColumn::TotalTime, LogColumn::DateTime});
    EXPECT_TRUE(std::regex_match(line, std::wregex(L"\\d+\t-?\\d+\t\\d+\t\\d+\t\\d+\t"
                                                   L"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\r\n")))
        << std::string(line.begin(), line.end());
}

// The year is zero-padded to four digits (987 gives 0987) and the milliseconds are dropped (999
// does not show).
TEST(LogDateTime, FourDigitYearAndTwoDigitFieldsInUtc)
{
    SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 9;
    time.wHour = 7;
    time.wMinute = 5;
    time.wSecond = 1;
    time.wMilliseconds = 999;
    EXPECT_EQ(FormatLogDateTime(time), L"2024-03-09T07:05:01Z");
    time = {};
    time.wYear = 987;
    time.wMonth = 12;
    time.wDay = 31;
    time.wHour = 23;
    time.wMinute = 59;
    time.wSecond = 59;
    EXPECT_EQ(FormatLogDateTime(time), L"0987-12-31T23:59:59Z");
}

// Succeeds only for a call whose size argument and cb field are both 40, so the test also checks
// what MemUsageText passes. 123456 * 1024 + 1023 bytes divided by 1024 truncates to 123456, giving
// "123456K".
BOOL WINAPI FakeMemoryInfo(HANDLE, PROCESS_MEMORY_COUNTERS* counters, DWORD size)
{
    if (size != 40 || counters->cb != 40)
        return FALSE;
    counters->WorkingSetSize = 123456 * 1024 + 1023;
    return TRUE;
}

BOOL WINAPI FailingMemoryInfo(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD)
{
    return FALSE;
}

TEST(MemUsage, WorkingSetInKilobytes)
{
    EXPECT_EQ(MemUsageText(&FakeMemoryInfo), L"123456K");
}

// A missing function and a failing call give the same N/A.
TEST(MemUsage, NotAvailableWithoutTheFunction)
{
    EXPECT_EQ(MemUsageText(nullptr), L"N/A");
    EXPECT_EQ(MemUsageText(&FailingMemoryInfo), L"N/A");
}

// Every column by name, spelt as the column line of a log shows it.
struct NamedColumn
{
    const wchar_t* name;
    LogColumn column;
};
// One row per LogColumn. The static_assert in NamesAreFoundWithoutRegardToCase fails to compile if
// a column is added without a row here.
const NamedColumn ColumnNames[] = {
    {L"Entry", LogColumn::Entry},
    {L"Message", LogColumn::Message},
    {L"Category", LogColumn::Category},
    {L"Severity", LogColumn::Severity},
    {L"ThreadID", LogColumn::ThreadID},
    {L"ProcessID", LogColumn::ProcessID},
    {L"ModuleName", LogColumn::ModuleName},
    {L"ModulePath", LogColumn::ModulePath},
    {L"ProcessName", LogColumn::ProcessName},
    {L"ProcessPath", LogColumn::ProcessPath},
    {L"MemUsage", LogColumn::MemUsage},
    {L"DateTime", LogColumn::DateTime},
    {L"TickCount", LogColumn::TickCount},
    {L"PerfCount", LogColumn::PerfCount},
    {L"KernelTime", LogColumn::KernelTime},
    {L"UserTime", LogColumn::UserTime},
    {L"TotalTime", LogColumn::TotalTime},
    {L"SourceFile", LogColumn::SourceFile},
    {L"SourceLine", LogColumn::SourceLine},
    {L"SourceFileLine", LogColumn::SourceFileLine},
};

// Each name is looked up as written and in upper case via towupper. The reverse name is compared
// exactly, so LogColumnName must return the spelling in this table.
TEST(LogColumns, NamesAreFoundWithoutRegardToCase)
{
    static_assert(std::size(ColumnNames) == LogColumnCount);
    for (const NamedColumn& named : ColumnNames)
    {
        EXPECT_EQ(std::wstring(LogColumnName(named.column)), named.name);
        std::wstring upper = named.name;
        for (wchar_t& c : upper)
            c = static_cast<wchar_t>(towupper(c));
        EXPECT_EQ(FindLogColumn(upper), named.column) << upper;
        EXPECT_EQ(FindLogColumn(named.name), named.column) << named.name;
    }
    EXPECT_EQ(FindLogColumn(L"message"), LogColumn::Message);
    // Lookups need the whole name: a longer word, an empty string and a prefix missing one letter
    // all find nothing.
    EXPECT_EQ(FindLogColumn(L"Messages"), std::nullopt);
    EXPECT_EQ(FindLogColumn(L""), std::nullopt);
    EXPECT_EQ(FindLogColumn(L"SourceFileLin"), std::nullopt);
}

TEST(LogColumns, ColumnNamesLineAndDefaults)
{
    // The default list is DateTime, ThreadID, Severity, Category and Message. An empty list still
    // yields a bare CRLF line.
    EXPECT_EQ(BuildColumnNamesLine(DefaultLogColumns()),
              L"DateTime\tThreadID\tSeverity\tCategory\tMessage\r\n");
    EXPECT_EQ(BuildColumnNamesLine({}), L"\r\n");
}
} // namespace
