// Entries through the log calls: formatting, the text as UTF-8, the counter, and logging turning
// itself off after a failure.
#include "LoggingFixture.h"

#include <chrono>
#include <thread>

namespace
{
// Each test calls Start first, so logging writes only entry lines with the chosen columns and the
// file can be compared line by line.
class LogCalls : public LoggingFixture
{
  protected:
    // Header off; one line per entry with the given columns.
    void Start(const std::vector<std::wstring>& columns)
    {
        // With the full header and the column-name line off, the first line of the file is the
        // first entry. SeverityDebug on lets LOG_DEBUG through as well.
        SetDword(ProcessKey(), L"FullHeader", 0);
        SetDword(ProcessKey(), L"ColumnNames", 0);
        SetDword(ProcessKey(), L"SeverityDebug", 1);
        m_path = UseLogFile(L"calls.log", columns);
        ASSERT_TRUE(Initialize());
    }

    std::vector<std::string> WrittenLines() const { return Lines(ReadFile(m_path)); }

    std::wstring m_path;
};

// Tabs, CR and LF each turn into one space, so "\r\n" becomes two spaces. The tab inside the %s
// argument is replaced too, which shows the cleaning runs on the formatted text. The tab before
// "Run" is the column separator.
TEST_F(LogCalls, MessageWithTabsAndLineBreaksStaysOnOneLine)
{
    Start({L"Message", L"Category"});
    LOG_INFO("Run", L"one\ttwo\r\nthree\nfour\r%s", L"five\tsix");
    LOG_INFO("Run", L"%s", L"a\nb");
    EXPECT_EQ(WrittenLines(), (std::vector<std::string>{"one two  three four five six\tRun", "a b\tRun"}));
}

// Three lengths around the limit: 5000 characters are cut to 4095, while exactly 4095 and 4094
// pass unchanged.
TEST_F(LogCalls, FormattedTextIsCutTo4095Characters)
{
    Start({L"Message"});
    const std::wstring longText(5000, L'w');
    LOG_INFO("Run", L"%s", longText.c_str());
    LOG_INFO("Run", L"%s", longText.substr(0, 4095).c_str());
    LOG_INFO("Run", L"%s", longText.substr(0, 4094).c_str());

    const std::vector<std::string> lines = WrittenLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(4095, 'w'));
    EXPECT_EQ(lines[1], std::string(4095, 'w'));
    EXPECT_EQ(lines[2], std::string(4094, 'w'));
}

// In a wide format %s is wide and %hs narrow. %I64u and %I64d take 64-bit values (the largest
// unsigned one prints in full), and %04s zero-pads a string: "7" gives "0007".
TEST_F(LogCalls, FormatsFollowTheMicrosoftConventions)
{
    Start({L"Message"});
    LOG_INFO("Run", L"%s|%hs|%I64u|%d|0x%08x|%04s", L"wide", "narrow", 18446744073709551615ull, -5, 0xABCu,
             L"7");
    LOG_INFO("Run", L"%I64d", -9000000000ll);
    EXPECT_EQ(WrittenLines(), (std::vector<std::string>{"wide|narrow|18446744073709551615|-5|0x00000abc|0007",
                                                        "-9000000000"}));
}

// Traced: é (U+00E9) becomes C3 A9, € becomes E2 82 AC, U+1F600 given as a surrogate pair becomes
// the single four-byte sequence F0 9F 98 80, and %% becomes %.
TEST_F(LogCalls, CategoryAndTextReachTheFileAsUtf8)
{
    Start({L"Category", L"Message"});
    LOG_INFO("Wid\u00e9", L"%s %d", L"\u20ac", 1);
    LOG_INFO("Run", L"%s", L"\U0001F600"); // a surrogate pair
    LOG_INFO("Run", L"100%%");
    EXPECT_EQ(WrittenLines(), (std::vector<std::string>{
                                  "Wid\xc3\xa9\t\xe2\x82\xac 1",
                                  "Run\t\xf0\x9f\x98\x80",
                                  "Run\t100%",
                              }));
}

TEST_F(LogCalls, DisabledSeverityIsNeitherFormattedNorWritten)
{
    SetDword(ProcessKey(), L"SeverityInfo", 0);
    SetDword(ProcessKey(), L"SeverityWarning", 0);
    SetDword(ProcessKey(), L"FullHeader", 0);
    SetDword(ProcessKey(), L"ColumnNames", 0);
    const std::wstring path = UseLogFile(L"disabled.log", {L"Severity", L"Message"});
    ASSERT_TRUE(Initialize());
    ASSERT_EQ(EnabledLogSeverities(), unsigned(SeverityError));

    // argument() is written inside the macro calls, so counting its runs shows whether the macro
    // evaluated its arguments.
    int argumentsBuilt = 0;
    const auto argument = [&argumentsBuilt]
    {
        ++argumentsBuilt;
        return L"built";
    };
    LOG_INFO("Run", L"%s", argument());
    LOG_DEBUG("Run", L"%s", argument());
    EXPECT_EQ(argumentsBuilt, 0);
    // Called directly, the formatting forms test the mask before they read the format: a format that
    // would read a bad pointer does no harm.
    LogFormat(SeverityWarning, "Run", "f.cpp", 1, L"%s", reinterpret_cast<const wchar_t*>(1));
    // Error is the only enabled severity, so only this call builds its argument, writes its line
    // and raises the counter.
    LOG_ERROR("Run", L"%s", argument());
    EXPECT_EQ(argumentsBuilt, 1);
    EXPECT_EQ(ReadFile(path), "Error\tbuilt\r\n");
    EXPECT_EQ(LogEntryCount(), 1u);
}

// The entry numbers 0 to 3 are consecutive across severities. The LogFormat call with bit 32
// leaves no line behind.
TEST_F(LogCalls, EntryColumnCountsFromZero)
{
    Start({L"Entry", L"Severity"});
    LOG_ERROR("Run", L"a");
    LOG_WARNING("Run", L"b");
    LOG_INFO("Run", L"c");
    LOG_DEBUG("Run", L"d");
    LogFormat(32, "Run", "f.cpp", 1, L"unknown severity bit: never enabled");
    EXPECT_EQ(WrittenLines(), (std::vector<std::string>{"0\tError", "1\tWarning", "2\tInfo", "3\tDebug"}));
}

// The parent folder does not exist, so the file can never be opened. Initialize still succeeds and
// enables logging.
TEST_F(LogCalls, WriteFailureTurnsLoggingOffForTheRestOfTheProcess)
{
    SetString(ProcessKey(), L"LogFilePath", Folder() + L"missing\\parent\\x.log");
    ASSERT_TRUE(Initialize()); // the header could not be written: ignored
    ASSERT_NE(EnabledLogSeverities(), 0u);

    const auto start = std::chrono::steady_clock::now();
    // The entry is counted but lost. After the retries logging is off, which the elapsed time
    // below confirms.
    LOG_ERROR("Run", L"lost");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(EnabledLogSeverities(), 0u);
    EXPECT_EQ(LogEntryCount(), 1u);
    // Ten attempts, 100 ms apart, before giving up.
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));

    // Creating the folder afterwards changes nothing: once off, logging makes no new attempt and
    // the file is never created.
    std::filesystem::create_directories(Folder() + L"missing\\parent");
    LOG_ERROR("Run", L"stays off");
    EXPECT_EQ(LogEntryCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Folder() + L"missing\\parent\\x.log"));
}

// Takes the log mutex on its own thread and holds it until told to let go, or dies holding it.
class MutexHolder
{
  public:
    // Returns only after the thread has signalled m_taken, or after 10 s, so the test runs while
    // the mutex is held.
    explicit MutexHolder(const std::wstring& name, bool abandon)
    {
        m_thread = std::thread(
            [this, name, abandon]
            {
                // The mutex is opened by name, not created, so logging must have been initialised
                // first.
                HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
                WaitForSingleObject(mutex, 10000);
                SetEvent(m_taken);
                // When abandon is set, the thread closes its handle and exits while still owning
                // the mutex, which leaves the mutex abandoned.
                if (!abandon)
                {
                    WaitForSingleObject(m_letGo, 30000);
                    ReleaseMutex(mutex);
                }
                CloseHandle(mutex);
            });
        EXPECT_EQ(WaitForSingleObject(m_taken, 10000), WAIT_OBJECT_0);
    }
    // Setting m_letGo again is harmless because the events are manual-reset, and the thread has to
    // be joinable here.
    ~MutexHolder()
    {
        SetEvent(m_letGo);
        m_thread.join();
        CloseHandle(m_taken);
        CloseHandle(m_letGo);
    }
    // Ends the holder's thread early and puts an empty thread in its place, so that the
    // destructor's join still has a joinable thread.
    void Join()
    {
        SetEvent(m_letGo);
        m_thread.join();
        m_thread = std::thread([] {});
    }

  private:
    // Manual-reset events: once set, they stay set for every later wait.
    HANDLE m_taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread m_thread;
};

// With a 200 ms limit against a holder that never lets go, the entry is dropped uncounted and
// logging turns off.
TEST_F(LogCalls, MutexTimeOutDropsTheEntryAndTurnsLoggingOff)
{
    Start({L"Message"});
    SetLogMutexTimeoutForTests(200);
    MutexHolder holder(L"Pavex Log File calls.log", false);
    LOG_ERROR("Run", L"dropped");
    EXPECT_EQ(EnabledLogSeverities(), 0u);
    EXPECT_EQ(LogEntryCount(), 0u);
    // Once the mutex is free again, logging stays off: the file remains empty.
    holder.Join();
    LOG_ERROR("Run", L"still off");
    EXPECT_EQ(ReadFile(m_path), "");
}

TEST_F(LogCalls, AbandonedMutexStillLetsTheEntryThrough)
{
    Start({L"Message"});
    SetLogMutexTimeoutForTests(5000);
    {
        MutexHolder holder(L"Pavex Log File calls.log", true);
        // Waits for the holder thread to end, so the mutex is already abandoned when LOG_ERROR
        // waits on it.
        holder.Join();
    }
    LOG_ERROR("Run", L"written");
    EXPECT_NE(EnabledLogSeverities(), 0u);
    EXPECT_EQ(ReadFile(m_path), "written\r\n");
}

// Four threads each write 300 lines, 1200 in all.
TEST_F(LogCalls, ThreadsOfOneProcessNeverInterleave)
{
    Start({L"Entry", L"ThreadID", L"Message"});
    constexpr int PerThread = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < PerThread; ++i)
                    LOG_INFO("Run", L"%d %s", i, std::wstring(100, L'x').c_str());
            });
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = WrittenLines();
    ASSERT_EQ(lines.size(), 4u * PerThread);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // Line i must start with entry number i and a hex thread id. This shows that numbering and
        // writing happen together, in file order.
        ASSERT_EQ(lines[i].rfind(std::to_string(i) + "\t0x", 0), 0u) << lines[i];
        // Each line must end with the space and the 100 x's, so no line was cut or mixed with
        // another.
        ASSERT_EQ(lines[i].substr(lines[i].size() - 101), " " + std::string(100, 'x')) << lines[i];
    }
}
} // namespace
