#pragma once
// A process that poses as another program: the Sleeper test program copied under the name wanted.

#include "SetupHarness.h"
#include "platform/UniqueHandle.h"

#include <tlhelp32.h>

#include <filesystem>
#include <string>

namespace e2e
{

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
        m_listed = WaitUntilListed(std::filesystem::path(path).filename().wstring());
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

    // Started and seen in the process list under its name: only then does it stand beside the program.
    bool Started() const { return m_process && m_listed; }
    // Still sleeping: checked after the run, it shows that the process stood beside the whole run.
    bool Running() const { return m_process && WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT; }
    DWORD Id() const { return m_id; }
    // True when the process has ended (by itself or terminated) within the bound.
    bool WaitUntilEnded(DWORD timeoutMs = 10000) const
    {
        return WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0;
    }

  private:
    // A process enters the process list under its name only as it starts: wait for that, bounded.
    bool WaitUntilListed(const std::wstring& name) const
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
                return true;
            Sleep(20);
        }
        return false;
    }

    UniqueHandle m_process;
    DWORD m_id = 0;
    bool m_listed = false;
};

} // namespace e2e
