#pragma once
// Checks shared by the end-to-end tests of the program as a process: how a run ended, what it logged,
// which journals it left in the setup directory, and sleeping processes that pose as the program.

#include "SetupHarness.h"
#include "platform/UniqueHandle.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e
{

// The run ended by itself with exitCode and showed no box that the test did not expect.
inline testing::AssertionResult EndedWith(const RunResult& result, DWORD exitCode)
{
    if (result.timedOut)
        return testing::AssertionFailure() << "the program did not end in time";
    std::string unexpected;
    for (const ui::DialogInfo& box : result.unexpected)
        unexpected += "\n  unexpected box: " + Narrow(box.Describe());
    if (result.exitCode != exitCode || !unexpected.empty())
        return testing::AssertionFailure()
               << "exit code " << result.exitCode << " (expected " << exitCode << ")" << unexpected;
    return testing::AssertionSuccess();
}

inline size_t Occurrences(const std::string& text, const std::wstring& part)
{
    const std::string needle = Narrow(part);
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// The sandbox's log holds the text (UTF-8) at least once; on failure the log is shown.
inline testing::AssertionResult LogHas(const Sandbox& sandbox, const std::wstring& part)
{
    const std::string log = sandbox.ReadLog();
    if (Occurrences(log, part) > 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the log lacks \"" << Narrow(part) << "\"; the log:\n" << log;
}

inline std::wstring JournalPath(const std::wstring& fileName)
{
    return SetupDirectory() + fileName;
}

// Names of the script files in the setup directory, sorted: the journals the runs left behind.
inline std::vector<std::wstring> JournalFiles()
{
    std::vector<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SetupDirectory(), error))
    {
        if (entry.path().extension() == L".tvxdat")
            names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A copy of the Sleeper test program under a chosen path, started and sleeping for a minute (or the
// milliseconds given), so that a process of that name runs beside the program under test. It is ended
// when the object goes.
class SleepingProcess
{
  public:
    explicit SleepingProcess(const std::wstring& path, DWORD sleepMs = 60000)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(SleeperExePath(), path, std::filesystem::copy_options::overwrite_existing);
        std::wstring commandLine = L"\"" + path + L"\" " + std::to_wstring(sleepMs);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &started))
            return;
        const UniqueHandle thread(started.hThread);
        m_process.Reset(started.hProcess);
        m_id = started.dwProcessId;
        WaitUntilListed(std::filesystem::path(path).filename().wstring());
    }
    ~SleepingProcess()
    {
        if (!m_process)
            return;
        TerminateProcess(m_process.Get(), 0);
        WaitForSingleObject(m_process.Get(), 5000);
    }
    SleepingProcess(const SleepingProcess&) = delete;
    SleepingProcess& operator=(const SleepingProcess&) = delete;

    bool Started() const { return static_cast<bool>(m_process); }
    DWORD Id() const { return m_id; }
    // True when the process has ended (by itself or terminated) within the bound.
    bool WaitUntilEnded(DWORD timeoutMs = 10000) const
    {
        return WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0;
    }

  private:
    // A process enters the process list under its name only as it starts: wait for that, bounded.
    void WaitUntilListed(const std::wstring& name) const
    {
        for (int attempt = 0; attempt < 250; ++attempt)
        {
            const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
            bool listed = false;
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof(entry);
            for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more && !listed;
                 more = Process32NextW(snapshot.Get(), &entry))
                listed = entry.th32ProcessID == m_id && name == entry.szExeFile;
            if (listed)
                return;
            Sleep(20);
        }
    }

    UniqueHandle m_process;
    DWORD m_id = 0;
};

} // namespace e2e
