// Initialisation from real registry keys: where the log goes, what is written back, what turns it off.
#include "LoggingFixture.h"

#include <shlobj.h>

#include <fstream>
#include <regex>

namespace
{
using Configuration = LoggingFixture;

// On failure the buffer stays zero-filled and the path comes back empty.
std::wstring LocalAppData()
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Drops one trailing backslash so that appending Subfolder gives a single separator.
std::wstring WithoutTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

// Replaces the last four characters, the ".exe" of the test program, with ".log".
std::wstring LogNameOfProcess()
{
    const std::wstring name = LoggingFixture::ProcessName();
    return name.substr(0, name.size() - 4) + L".log";
}

// With no key at all, logging is on with Error, Warning and Info, writes to the temp folder and
// creates no registry key.
TEST_F(Configuration, NoKeyAtAllLogsIntoTheTempFolderAndWritesNothingToTheRegistry)
{
    ASSERT_TRUE(Initialize(true, true));
    const std::wstring folder = WithoutTrailingBackslash(TempFolder()) + Subfolder();
    RemoveLater(folder);

    EXPECT_EQ(EnabledLogSeverities(), unsigned(SeverityError | SeverityWarning | SeverityInfo));
    // The EnabledSeverities variable and EnabledLogSeverities() must agree.
    EXPECT_EQ(EnabledSeverities, EnabledLogSeverities());
    EXPECT_EQ(LogFileName(), LogNameOfProcess());
    EXPECT_EQ(LogFilePath(), folder + LogNameOfProcess());
    LOG_INFO("Run", L"entry %d", 1);
    EXPECT_NE(ReadFile(LogFilePath()).find("\tInfo\tRun\tentry 1\r\n"), std::string::npos);
    EXPECT_FALSE(KeyExists(BaseKey()));
}

// An Enabled value in the base key moves the log under Local AppData. It also makes initialisation
// write the process key with the listed defaults, but none of the path, header or column values.
TEST_F(Configuration, BaseKeyEnabledCreatesTheProcessKeyWithDefaultsAndLogsUnderLocalAppData)
{
    SetDword(BaseKey(), L"Enabled", 1);
    ASSERT_TRUE(Initialize(true, true));
    const std::wstring folder = LocalAppData() + Subfolder();
    RemoveLater(folder);

    EXPECT_EQ(LogFilePath(), folder + LogNameOfProcess());
    EXPECT_EQ(EnabledLogSeverities(), unsigned(SeverityError | SeverityWarning | SeverityInfo));
    const std::pair<const wchar_t*, DWORD> written[] = {
        {L"Enabled", 1},       {L"SeverityError", 1}, {L"SeverityWarning", 1}, {L"SeverityInfo", 1},
        {L"SeverityDebug", 0}, {L"TraceDebug", 1},    {L"TraceRelease", 0},
    };
    for (const auto& [name, value] : written)
        EXPECT_EQ(GetDword(ProcessKey(), name), value) << Narrow(name);
    for (const wchar_t* name :
         {L"Default", L"LogFilePath", L"LogFileNearExe", L"AlwaysAppend", L"FullHeader", L"ColumnNames"})
        EXPECT_FALSE(ValueExists(ProcessKey(), name)) << Narrow(name);
    EXPECT_FALSE(KeyExists(ProcessKey() + L"\\Columns"));
}

// 15 is all four severity bits: SeverityDebug set here plus the three that are on by default. The
// missing Enabled value is written back as 1.
TEST_F(Configuration, ProcessKeyWithoutEnabledGetsIt)
{
    SetDword(ProcessKey(), L"SeverityDebug", 1);
    ASSERT_TRUE(Initialize());
    RemoveLater(WithoutTrailingBackslash(TempFolder()) + Subfolder());
    EXPECT_EQ(GetDword(ProcessKey(), L"Enabled"), 1u);
    EXPECT_EQ(EnabledLogSeverities(), 15u);
}

// Each case sets Enabled in the base key, the process key or neither, and picks the
// enable-by-default argument of Initialize.
struct OffCase
{
    const char* name;
    std::optional<DWORD> baseEnabled;
    std::optional<DWORD> processEnabled;
    bool enableByDefault;
};

void PrintTo(const OffCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class LoggingOff : public LoggingFixture, public ::testing::WithParamInterface<OffCase>
{
};

// In every case Initialize reports success but leaves logging off, with no file, no folder and no
// severity values written.
TEST_P(LoggingOff, TouchesNeitherRegistryNorFile)
{
    const OffCase& testCase = GetParam();
    if (testCase.baseEnabled)
        SetDword(BaseKey(), L"Enabled", *testCase.baseEnabled);
    if (testCase.processEnabled)
        SetDword(ProcessKey(), L"Enabled", *testCase.processEnabled);
    const std::wstring folder = WithoutTrailingBackslash(TempFolder()) + Subfolder();
    RemoveLater(folder);

    EXPECT_TRUE(Initialize(testCase.enableByDefault, true));
    EXPECT_EQ(EnabledLogSeverities(), 0u);
    EXPECT_TRUE(LogFilePath().empty());
    LOG_ERROR("Run", L"not written");
    EXPECT_FALSE(std::filesystem::exists(folder));
    // When the process key was created by the test, it must gain no severity values; otherwise it
    // must not exist at all.
    if (testCase.processEnabled)
        EXPECT_FALSE(ValueExists(ProcessKey(), L"SeverityError"));
    else
        EXPECT_FALSE(KeyExists(ProcessKey()));
    // The decision was reached: a second initialisation is refused.
    EXPECT_FALSE(Initialize(true, true));
    EXPECT_EQ(EnabledLogSeverities(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoggingOff,
                         ::testing::Values(OffCase{"BaseEnabledZero", 0, std::nullopt, true},
                                           OffCase{"ProcessEnabledZero", std::nullopt, 0, true},
                                           OffCase{"ProcessZeroOverridesBaseOne", 1, 0, true},
                                           OffCase{"NoKeyAndNotEnabledByDefault", std::nullopt, std::nullopt,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

// SeverityDebug 7 counts as on and SeverityInfo 0 as off. A two-byte REG_BINARY and a REG_SZ are
// treated as absent, so those switches take their default of on.
TEST_F(Configuration, SeveritySwitchesAreReadAndOnlyDwordsCount)
{
    SetDword(ProcessKey(), L"SeverityInfo", 0);
    SetDword(ProcessKey(), L"SeverityDebug", 7); // non-zero is on
    const DWORD shortValue = 1;
    SetValue(ProcessKey(), L"SeverityWarning", REG_BINARY, &shortValue, 2); // wrong size: missing
    SetString(ProcessKey(), L"SeverityError", L"0");                        // wrong type: missing
    UseLogFile(L"switches.log", {L"Message"});
    ASSERT_TRUE(Initialize());

    EXPECT_EQ(EnabledLogSeverities(), unsigned(SeverityError | SeverityWarning | SeverityDebug));
    EXPECT_EQ(GetDword(ProcessKey(), L"SeverityInfo"), 0u);
    EXPECT_EQ(GetDword(ProcessKey(), L"SeverityDebug"), 7u);
    // A missing value is written back with its default.
    EXPECT_EQ(GetDword(ProcessKey(), L"SeverityWarning"), 1u);
    EXPECT_EQ(GetDword(ProcessKey(), L"SeverityError"), 1u);
}

// The configured path is resolved ("Sub\..\" disappears) and lower-cased.
TEST_F(Configuration, LogFilePathIsMadeFullAndLowerCase)
{
    SetString(ProcessKey(), L"LogFilePath", Folder() + L"Sub\\..\\Custom Log.TXT");
    ASSERT_TRUE(Initialize());

    // Lower-cases ASCII letters only, which is enough for the test folder and file name.
    std::wstring expected = Folder() + L"custom log.txt";
    for (wchar_t& c : expected)
        c = static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c + 32 : c);
    EXPECT_EQ(LogFilePath(), expected);
    EXPECT_EQ(LogFileName(), L"custom log.txt");
    LOG_WARNING("Run", L"here");
    // The file is read by its mixed-case name, which opens the same file because Windows file
    // names ignore case.
    EXPECT_NE(ReadFile(Folder() + L"custom log.txt").find("\tWarning\tRun\there\r\n"), std::string::npos);
}

// The log sits beside the program, under its lower-cased path with ".exe" replaced by ".log".
TEST_F(Configuration, LogFileNearExe)
{
    SetDword(ProcessKey(), L"LogFileNearExe", 1);
    ASSERT_TRUE(Initialize());
    std::wstring expectedPath = ProcessPath();
    for (wchar_t& c : expectedPath)
        c = static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c + 32 : c);
    expectedPath.replace(expectedPath.size() - 4, 4, L".log");
    RemoveLater(expectedPath);

    EXPECT_EQ(LogFilePath(), expectedPath);
    EXPECT_EQ(LogFileName(), LogNameOfProcess());
    LOG_ERROR("Run", L"beside the program");
    EXPECT_NE(ReadFile(expectedPath).find("beside the program"), std::string::npos);
}

// When both LogFilePath and LogFileNearExe are set, the configured path is the one used.
TEST_F(Configuration, LogFilePathWinsOverLogFileNearExe)
{
    SetDword(ProcessKey(), L"LogFileNearExe", 1);
    UseLogFile(L"configured.log", {L"Message"});
    ASSERT_TRUE(Initialize());
    EXPECT_EQ(LogFileName(), L"configured.log");
}

// With the Columns key removed, the default columns apply. The file then holds an empty line, the
// start stamp, an empty line, the column names and the entry.
TEST_F(Configuration, DefaultHeaderAndColumns)
{
    UseLogFile(L"header.log", {});
    RegDeleteTreeW(HKEY_CURRENT_USER, (ProcessKey() + L"\\Columns").c_str());
    ASSERT_TRUE(Initialize());
    LOG_INFO("LoadScriptFile", L"Loading '%s'.", L"C:\\x.tvxdat");

    const std::vector<std::string> lines = Lines(ReadFile(LogFilePath()));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(
        std::regex_match(lines[1], std::regex("Logging started: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")))
        << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "DateTime\tThreadID\tSeverity\tCategory\tMessage");
    EXPECT_TRUE(
        std::regex_match(lines[4], std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\t0x[0-9a-f]+\t"
                                              "Info\tLoadScriptFile\tLoading 'C:\\\\x.tvxdat'\\.")))
        << lines[4];
}

// Three combinations of the two header switches. Reusing one file works because each new start
// without AlwaysAppend empties it, so each round reads only its own header.
TEST_F(Configuration, HeaderPartsCanBeSwitchedOff)
{
    const std::pair<DWORD, DWORD> switches[] = {{0, 0}, {0, 1}, {1, 0}};
    for (const auto& [fullHeader, columnNames] : switches)
    {
        ResetLoggingForTests();
        SetDword(ProcessKey(), L"FullHeader", fullHeader);
        SetDword(ProcessKey(), L"ColumnNames", columnNames);
        const std::wstring path = UseLogFile(L"parts.log", {L"Category", L"Message"});
        ASSERT_TRUE(Initialize());
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.find("Logging started: ") != std::string::npos, fullHeader != 0) << text;
        EXPECT_EQ(text.find("Category\tMessage\r\n") != std::string::npos, columnNames != 0) << text;
        ShutdownLogging();
    }
}

// Columns are read from value "1" upward, so without "1" the list is empty. All three lines (the
// column names and two entries) are bare CRLFs.
TEST_F(Configuration, ColumnsKeyWithoutFirstValueGivesEmptyLines)
{
    SetDword(ProcessKey(), L"FullHeader", 0);
    const std::wstring path = UseLogFile(L"empty.log", {});
    SetString(ProcessKey() + L"\\Columns", L"2", L"Message"); // never reached without "1"
    ASSERT_TRUE(Initialize());
    LOG_INFO("Run", L"first");
    LOG_ERROR("Run", L"second");
    // The column-name line is empty too.
    EXPECT_EQ(ReadFile(path), "\r\n\r\n\r\n");
}

// "message" is found despite its case and is written back in its own spelling. NoSuchColumn stops
// the list, so DateTime is never used.
TEST_F(Configuration, ColumnNamesIgnoreCaseAndTheFirstUnknownNameEndsTheList)
{
    SetDword(ProcessKey(), L"FullHeader", 0);
    const std::wstring path = UseLogFile(L"names.log", {L"message", L"NoSuchColumn", L"DateTime"});
    ASSERT_TRUE(Initialize());
    LOG_INFO("Run", L"only the message");
    EXPECT_EQ(ReadFile(path), "Message\r\nonly the message\r\n");
}

// An empty name ends the list just as an unknown name does, so Message after it is dropped.
TEST_F(Configuration, EmptyColumnNameEndsTheList)
{
    SetDword(ProcessKey(), L"FullHeader", 0);
    const std::wstring path = UseLogFile(L"names.log", {L"SEVERITY", L"", L"Message"});
    ASSERT_TRUE(Initialize());
    LOG_WARNING("Run", L"x");
    EXPECT_EQ(ReadFile(path), "Severity\r\nWarning\r\n");
}

// The value must be a non-zero number of kilobytes, which shows the memory function was loaded.
TEST_F(Configuration, MemUsageColumnLoadsPsapi)
{
    SetDword(ProcessKey(), L"FullHeader", 0);
    SetDword(ProcessKey(), L"ColumnNames", 0);
    const std::wstring path = UseLogFile(L"memory.log", {L"MemUsage"});
    ASSERT_TRUE(Initialize());
    LOG_INFO("Run", L"x");
    const std::string text = ReadFile(path);
    EXPECT_TRUE(std::regex_match(text, std::regex("[1-9]\\d*K\r\n"))) << text;
}

// A category switched to 0 under Categories still has its entries written.
TEST_F(Configuration, CategoriesDoNotFilterEntries)
{
    SetDword(ProcessKey() + L"\\Categories", L"Run", 0);
    SetDword(ProcessKey(), L"FullHeader", 0);
    SetDword(ProcessKey(), L"ColumnNames", 0);
    const std::wstring path = UseLogFile(L"categories.log", {L"Category"});
    ASSERT_TRUE(Initialize());
    LOG_INFO("Run", L"x");
    EXPECT_EQ(ReadFile(path), "Run\r\n");
}

// Sets AlwaysAppend in the base key, the process key or neither, and states whether the first
// run's entry must survive.
struct AppendCase
{
    const char* name;
    std::optional<DWORD> baseAlwaysAppend;
    std::optional<DWORD> processAlwaysAppend;
    bool appends;
};

void PrintTo(const AppendCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SecondStart : public LoggingFixture, public ::testing::WithParamInterface<AppendCase>
{
};

// A later start of the program (after the first one ended) empties the log unless AlwaysAppend is set;
// the restart command sets it in the base key so that the resumed run keeps the log of the first.
TEST_P(SecondStart, TruncatesUnlessAlwaysAppend)
{
    const AppendCase& testCase = GetParam();
    if (testCase.baseAlwaysAppend)
        SetDword(BaseKey(), L"AlwaysAppend", *testCase.baseAlwaysAppend);
    if (testCase.processAlwaysAppend)
        SetDword(ProcessKey(), L"AlwaysAppend", *testCase.processAlwaysAppend);
    const std::wstring path = UseLogFile(L"restart.log", {L"Message"});

    ASSERT_TRUE(Initialize());
    LOG_INFO("Reboot", L"before the restart");
    ShutdownLogging();
    ResetLoggingForTests();
    ASSERT_TRUE(Initialize());
    LOG_INFO("Module", L"after the restart");

    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("before the restart\r\n") != std::string::npos, testCase.appends) << text;
    EXPECT_NE(text.find("after the restart\r\n"), std::string::npos) << text;
    // Subtracting the entry lines leaves the header lines: two full headers of four lines each
    // when appending, otherwise one.
    const std::size_t headers = Lines(text).size() - (testCase.appends ? 2 : 1);
    EXPECT_EQ(headers, testCase.appends ? 8u : 4u) << text;
}

// A non-zero base value appends even when the process key has 0, and 2 counts as on just like 1.
INSTANTIATE_TEST_SUITE_P(Cases, SecondStart,
                         ::testing::Values(AppendCase{"NoAlwaysAppend", std::nullopt, std::nullopt, false},
                                           AppendCase{"ZeroEverywhere", 0, 0, false},
                                           AppendCase{"RestartValueInBaseKey", 2, std::nullopt, true},
                                           AppendCase{"BaseKeyOneWithProcessZero", 1, 0, true},
                                           AppendCase{"ProcessKeyValue", std::nullopt, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Initialize creates a mutex named "Pavex Log File " plus the file name. After ShutdownLogging no
// process holds it, so it no longer opens, and a new Initialize is refused.
TEST_F(Configuration, ShutdownTurnsLoggingOffAndClosesTheMutex)
{
    UseLogFile(L"shutdown.log", {L"Message"});
    ASSERT_TRUE(Initialize());
    const std::wstring mutexName = L"Pavex Log File shutdown.log";
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, mutexName.c_str());
    ASSERT_NE(mutex, nullptr);
    CloseHandle(mutex);

    ShutdownLogging();
    EXPECT_EQ(EnabledLogSeverities(), 0u);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, mutexName.c_str()), nullptr);
    EXPECT_FALSE(Initialize());
}

// A mutex of that name that already exists means another writer has the file. The file is neither
// emptied nor given a header, and the entry is simply appended.
TEST_F(Configuration, ExistingMutexMeansAnotherProcessOwnsTheFile)
{
    const std::wstring path = UseLogFile(L"shared.log", {L"Message"});
    std::ofstream(std::filesystem::path(path), std::ios::binary) << "earlier lines\r\n";
    HANDLE other = CreateMutexW(nullptr, FALSE, L"Pavex Log File shared.log");
    ASSERT_NE(other, nullptr);

    ASSERT_TRUE(Initialize());
    LOG_INFO("Run", L"appended");
    CloseHandle(other);
    EXPECT_EQ(ReadFile(path), "earlier lines\r\nappended\r\n");
}
} // namespace
