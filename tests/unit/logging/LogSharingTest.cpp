// Two processes write one log file at the same time, as the normal and the elevated instance do.
#include "LoggingFixture.h"

#include <fstream>
#include <map>
#include <regex>

namespace
{
constexpr int EntriesPerProcess = 2000;
constexpr int TurnsTaken = 3; // the first entries of each writer alternate, forced by a handshake

class Event
{
  public:
    explicit Event(const std::wstring& name, bool manualReset = true)
        : m_name(name), m_handle(CreateEventW(nullptr, manualReset, FALSE, name.c_str()))
    {
    }
    ~Event() { CloseHandle(m_handle); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    const std::wstring& Name() const { return m_name; }
    HANDLE Handle() const { return m_handle; }

  private:
    std::wstring m_name;
    HANDLE m_handle;
};

class WriterProcess
{
  public:
    WriterProcess(const std::wstring& commandLine)
    {
        std::wstring mutableCommandLine = commandLine;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        m_started = CreateProcessW(ExePath().c_str(), mutableCommandLine.data(), nullptr, nullptr, FALSE,
                                   CREATE_NO_WINDOW, nullptr, nullptr, &startup, &m_info) != FALSE;
    }
    ~WriterProcess()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_info.hProcess, 99);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    bool Started() const { return m_started; }
    HANDLE Handle() const { return m_info.hProcess; }
    DWORD Id() const { return m_info.dwProcessId; }
    DWORD ExitCode() const
    {
        DWORD code = 0;
        GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

    static std::wstring ExePath()
    {
        const std::wstring self = LoggingFixture::ProcessPath();
        return self.substr(0, self.find_last_of(L'\\') + 1) + L"LogWriterProcess.exe";
    }

  private:
    bool m_started = false;
    PROCESS_INFORMATION m_info{};
};

std::string HexId(DWORD id)
{
    char text[16] = {};
    _snprintf(text, 15, "0x%lx", id);
    return text;
}

using LogSharing = LoggingFixture;

TEST_F(LogSharing, TwoProcessesWriteWholeLinesAndOnlyTheFirstWritesTheHeader)
{
    const std::wstring processKey = BaseKey() + L"\\LogWriterProcess.exe";
    const std::wstring path = Folder() + L"shared-by-two.log";
    SetString(processKey, L"LogFilePath", path);
    const wchar_t* columns[] = {L"Entry", L"ProcessID", L"Category", L"Message"};
    for (int i = 0; i < 4; ++i)
        SetString(processKey + L"\\Columns", std::to_wstring(i + 1).c_str(), columns[i]);
    // Left over from an earlier run: the first process empties the file, the second must not.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << "stale line of an earlier run\r\n";
    const std::wstring unique = std::to_wstring(GetCurrentProcessId());
    const Event readyA(L"PavexLogSharing-" + unique + L"-ReadyA");
    const Event readyB(L"PavexLogSharing-" + unique + L"-ReadyB");
    const Event turnA(L"PavexLogSharing-" + unique + L"-TurnA", false);
    const Event turnB(L"PavexLogSharing-" + unique + L"-TurnB", false);
    const auto commandLine =
        [&](const Event& ready, const Event& myTurn, const Event& otherTurn, const wchar_t* tag, int turns)
    {
        return L"\"" + WriterProcess::ExePath() + L"\" \"" + BaseKey() + L"\" " + ready.Name() + L" " +
               myTurn.Name() + L" " + otherTurn.Name() + L" " + tag + L" " +
               std::to_wstring(EntriesPerProcess) + L" " + std::to_wstring(turns);
    };

    // The first process holds the log mutex (it never closes it before exit) while the second starts.
    // A takes one turn more than B: its free run waits for B's last turn.
    WriterProcess a(commandLine(readyA, turnA, turnB, L"A", TurnsTaken + 1));
    ASSERT_TRUE(a.Started()) << GetLastError();
    const HANDLE readyOrExitA[] = {readyA.Handle(), a.Handle()};
    ASSERT_EQ(WaitForMultipleObjects(2, readyOrExitA, FALSE, 30000), WAIT_OBJECT_0) << a.ExitCode();
    WriterProcess b(commandLine(readyB, turnB, turnA, L"B", TurnsTaken));
    ASSERT_TRUE(b.Started()) << GetLastError();
    const HANDLE readyOrExitB[] = {readyB.Handle(), b.Handle()};
    ASSERT_EQ(WaitForMultipleObjects(2, readyOrExitB, FALSE, 30000), WAIT_OBJECT_0) << b.ExitCode();
    SetEvent(turnA.Handle());
    const HANDLE both[] = {a.Handle(), b.Handle()};
    ASSERT_EQ(WaitForMultipleObjects(2, both, TRUE, 90000), WAIT_OBJECT_0);
    EXPECT_EQ(a.ExitCode(), 0u);
    EXPECT_EQ(b.ExitCode(), 0u);

    const std::string text = ReadFile(path);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].rfind("Logging started: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Entry\tProcessID\tCategory\tMessage");

    const std::map<std::string, std::string> idOfTag = {{"A", HexId(a.Id())}, {"B", HexId(b.Id())}};
    std::map<std::string, unsigned> nextEntry;
    const std::regex entryLine("(\\d+)\t(0x[0-9a-f]+)\tWriter\t([AB]) (before|(\\d+) x{200})");
    for (std::size_t i = 4; i < lines.size(); ++i)
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, entryLine))
            << "torn or foreign line " << i << ": " << lines[i];
        const std::string tag = match[3];
        const unsigned entry = std::stoul(match[1]);
        EXPECT_EQ(match[2], idOfTag.at(tag)) << lines[i];
        // Each process counts its own entries, from 0, the first being written before the start signal.
        ASSERT_EQ(entry, nextEntry[tag]) << lines[i];
        if (entry == 0)
            EXPECT_EQ(match[4], "before") << lines[i];
        else
            EXPECT_EQ(std::stoul(match[5]), entry - 1) << lines[i];
        ++nextEntry[tag];
    }
    EXPECT_EQ(nextEntry["A"], EntriesPerProcess + 1u);
    EXPECT_EQ(nextEntry["B"], EntriesPerProcess + 1u);
    // A's first entry, written before B started, survived B's start: B neither emptied the file nor
    // wrote a header of its own.
    EXPECT_EQ(lines[4], "0\t" + idOfTag.at("A") + "\tWriter\tA before");
    EXPECT_EQ(lines[5], "0\t" + idOfTag.at("B") + "\tWriter\tB before");
    EXPECT_EQ(lines.size(), 4u + 2 * (EntriesPerProcess + 1));
    // The two wrote into the file at the same time: the turns they took show in it, in order, each
    // line after the other's.
    ASSERT_GE(lines.size(), 6u + 2 * TurnsTaken);
    for (int turn = 0; turn < TurnsTaken; ++turn)
    {
        const std::size_t line = 6 + 2 * turn;
        EXPECT_EQ(lines[line].substr(0, lines[line].find(" x")),
                  std::to_string(turn + 1) + "\t" + idOfTag.at("A") + "\tWriter\tA " + std::to_string(turn));
        EXPECT_EQ(lines[line + 1].substr(0, lines[line + 1].find(" x")),
                  std::to_string(turn + 1) + "\t" + idOfTag.at("B") + "\tWriter\tB " + std::to_string(turn));
    }
}
} // namespace
