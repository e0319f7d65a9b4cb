// System control commands run by the real program: Windows Update paused and resumed through one object
// per run, a test service made startable (and nothing else changed), an unknown service that aborts with
// its box, the cross-process event with and without the waiting program, and `reboot` after a fatal
// failure.
#include "RunRecords.h"

#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The RunOnce key under the current user. The reboot test writes an earlier PavexSetup value here
// before its run and expects none to be left afterwards.
constexpr wchar_t kRunOnceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Lets UniqueResource own an SC_HANDLE. nullptr is the empty value, and CloseServiceHandle
// releases a held one.
struct ServiceHandleTraits
{
    using Type = SC_HANDLE;
    static Type Invalid() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { CloseServiceHandle(h); }
};
using UniqueServiceHandle = UniqueResource<ServiceHandleTraits>;

// A service of the tests' own, created with a start type and deleted again whatever the test does.
class TestService
{
  public:
    // Runs in three steps: open the service manager, remove any leftover service of the same name,
    // then register the sleeper program under the given start type. The handle that CreateServiceW
    // returns is closed when the constructor ends, but the service stays registered until the
    // destructor deletes it.
    TestService(const wchar_t* name, DWORD startType) : m_name(name)
    {
        m_manager.Reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        // Deleting first keeps a service left behind by an earlier aborted test from making
        // CreateServiceW fail because the name is already taken.
        DeleteIfPresent();
        // The binary path is quoted so that spaces in the sleeper's path don't split the service's
        // command line.
        const std::wstring binary = L"\"" + e2e::SleeperExePath() + L"\"";
        UniqueServiceHandle created(CreateServiceW(
            m_manager.Get(), name, name, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, startType,
            SERVICE_ERROR_IGNORE, binary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
        // A failure is only recorded here, and the object is still built. Query then returns the
        // all-zero Configuration, so the test's later equality checks fail.
        EXPECT_TRUE(created) << "CreateService failed: " << GetLastError();
    }
    // DeleteService only marks the service for deletion; the service manager removes it once no
    // handle to it is open.
    ~TestService() { DeleteIfPresent(); }
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    // These are the configuration fields the tests compare before and after a run. Their zero and
    // empty defaults are what Query returns when it fails.
    struct Configuration
    {
        DWORD serviceType = 0;
        DWORD startType = 0;
        DWORD errorControl = 0;
        std::wstring binary;
    };
    // Opens the service with query rights only and reads its configuration into a buffer of
    // DWORDs, so the buffer is aligned for the structure. 2048 DWORDs are 8192 bytes, the size
    // passed to QueryServiceConfigW. lpBinaryPathName points into that buffer, so the path is
    // copied into a wstring before the buffer is freed.
    Configuration Query() const
    {
        const UniqueServiceHandle service(
            OpenServiceW(m_manager.Get(), m_name.c_str(), SERVICE_QUERY_CONFIG));
        std::vector<DWORD> buffer(2048);
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
        DWORD needed = 0;
        if (!service || !QueryServiceConfigW(service.Get(), config, 8192, &needed))
            return {};
        return {config->dwServiceType, config->dwStartType, config->dwErrorControl, config->lpBinaryPathName};
    }

  private:
    // Opens with DELETE rights only. If no service of this name exists, the handle is null and
    // nothing happens, and the result of DeleteService is not checked.
    void DeleteIfPresent() const
    {
        const UniqueServiceHandle service(OpenServiceW(m_manager.Get(), m_name.c_str(), DELETE));
        if (service)
            DeleteService(service.Get());
    }

    std::wstring m_name;
    // Members are destroyed after the destructor body runs, so m_manager is still open while
    // ~TestService calls DeleteIfPresent.
    UniqueServiceHandle m_manager;
};

// Each test gets its own sandbox with the product key marked present.
class SystemCommands : public testing::Test
{
  protected:
    SystemCommands() : sandbox(L"SystemCommands") { sandbox.SetProductKeyPresent(); }

    // Each call overwrites the disc script with these lines and then runs the program once.
    e2e::RunResult RunScript(const std::vector<std::wstring>& lines,
                             const e2e::RunOptions& options = {}) const
    {
        sandbox.WriteScript(e2e::kDiscScript, lines);
        return sandbox.Run(options);
    }
    // A missing journal yields an empty vector, so the comparisons and size assertions fail
    // instead of reading a value that isn't there.
    static std::vector<std::wstring> Journal()
    {
        return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(std::vector<std::wstring>{});
    }

    e2e::Sandbox sandbox;
};

// Counting "Creating Automatic Updates object." over the whole log shows that the pause and the
// resume share one object.
TEST_F(SystemCommands, PausesAndResumesWindowsUpdateThroughOneObject)
{
    EXPECT_TRUE(e2e::EndedWith(RunScript({L"windows-update-pause", L"windows-update-resume"}), 0));
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"windows-update-pause|result=success",
                                                    L"windows-update-resume|result=success"}));
    const std::string log = sandbox.ReadLog();
    EXPECT_EQ(e2e::Occurrences(log, L"Creating Automatic Updates object."), 1u) << log;
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Calling Pause on Automatic Updates object."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Calling Resume on Automatic Updates object."));
    EXPECT_EQ(e2e::Occurrences(log, L"returned unexpected error code"), 0u);
}

// A resume with no pause before it still records success; the program only logs that there is
// nothing to resume.
TEST_F(SystemCommands, ResumeWithoutPauseOnlyLogs)
{
    EXPECT_TRUE(e2e::EndedWith(RunScript({L"windows-update-resume"}), 0));
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"windows-update-resume|result=success"}));
    EXPECT_TRUE(e2e::LogHas(
        sandbox, L"Resume called before Pause, Automatic Updates object not created, not resuming."));
}

// Of the three services, only the disabled one has its start type changed, to demand start. Its
// other configuration must stay the same. The logged numbers 3 and 2 are the Windows values
// SERVICE_DEMAND_START and SERVICE_AUTO_START.
TEST_F(SystemCommands, MakesADisabledServiceStartableAndLeavesOthersAlone)
{
    const TestService disabled(L"PavexE2EDisabled", SERVICE_DISABLED);
    const TestService manual(L"PavexE2EManual", SERVICE_DEMAND_START);
    const TestService automatic(L"PavexE2EAutomatic", SERVICE_AUTO_START);
    const TestService::Configuration before = disabled.Query();
    // Without this check, a service created with the wrong start type would let the later
    // comparison prove nothing.
    ASSERT_EQ(before.startType, static_cast<DWORD>(SERVICE_DISABLED));

    EXPECT_TRUE(
        e2e::EndedWith(RunScript({L"start-windows-service|name=PavexE2EDisabled",
                                  L"start-windows-service|name=PavexE2EManual",
                                  L"start-windows-service|name=PavexE2EAutomatic|abort-on-failure=yes"}),
                       0));
    const TestService::Configuration after = disabled.Query();
    EXPECT_EQ(after.startType, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(after.serviceType, before.serviceType);
    EXPECT_EQ(after.errorControl, before.errorControl);
    EXPECT_EQ(after.binary, before.binary);
    EXPECT_EQ(manual.Query().startType, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(automatic.Query().startType, static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_TRUE(e2e::LogHas(sandbox,
                            L"The 'PavexE2EDisabled' service is disabled (SERVICE_DISABLED), setting to "
                            L"enabled (SERVICE_DEMAND_START)."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Service 'PavexE2EManual' configuration is 3."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Service 'PavexE2EAutomatic' configuration is 2."));
    // abort-on-failure on the last line must not trigger, so every line, that one included, has to
    // end as a success.
    for (const std::wstring& line : Journal())
        EXPECT_EQ(e2e::LineField(line, L"result"), L"success") << e2e::Narrow(line);
}

TEST_F(SystemCommands, AnUnknownServiceAbortsWithItsBoxOnlyWhenAsked)
{
    e2e::RunOptions options;
    // OK is pressed only on a box whose text is the second line's message. The test then expects
    // exactly one box, captioned with that line's title.
    options.responses = {ui::PressOn(L"The service is missing.", IDOK)};
    const e2e::RunResult result =
        RunScript({L"start-windows-service|name=PavexE2ENoSuchService",
                   L"start-windows-service|name=PavexE2ENoSuchService|abort-on-failure=yes|title=Setup"
                   L"|message=The service is missing.|icon=error",
                   L"#goes on"},
                  options);
    // Only the line marked abort-on-failure ends the run with code 2. The first line names the
    // same missing service but records success.
    EXPECT_TRUE(e2e::EndedWith(result, 2));
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].caption, L"Setup");
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(journal[1], L"result"), L"failure");
    EXPECT_EQ(e2e::LineField(journal[2], L"result"), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox,
                            L"Failed to open the service 'PavexE2ENoSuchService'. Get last error returns "
                            L"0x424."));
}

// A disabled service that cannot be made startable (here: marked for deletion while a handle keeps it,
// so that the change of its start type fails) aborts the run with the line's box.
TEST_F(SystemCommands, ADisabledServiceThatCannotBeEnabledAbortsWithItsBox)
{
    const TestService doomed(L"PavexE2EDoomed", SERVICE_DISABLED);
    const UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    // keeper must stay open until the run is over. If it were closed, the service marked for
    // deletion would disappear, and the program would fail to open it instead of failing to change
    // it.
    const UniqueServiceHandle keeper(OpenServiceW(manager.Get(), L"PavexE2EDoomed", DELETE));
    ASSERT_TRUE(keeper && DeleteService(keeper.Get())) << GetLastError();
    e2e::RunOptions options;
    options.responses = {ui::PressOn(L"The service stays disabled.", IDOK)};
    // The abort line after the service line is never reached. Its journal entry stays as written,
    // and the only box shown belongs to the service line.
    const e2e::RunResult result = RunScript({L"start-windows-service|name=PavexE2EDoomed|abort-on-failure="
                                             L"yes|message=The service stays disabled.",
                                             L"abort", L"#not-reached"},
                                            options);

    EXPECT_TRUE(e2e::EndedWith(result, 2));
    EXPECT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"failure");
    EXPECT_EQ(journal[2], L"#not-reached");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Failed to change the service configuration. Get last error returns "
                                     L"0x430."));
}

TEST_F(SystemCommands, RebootAfterAFatalFailureEndsWithFailAndArrangesNothing)
{
    // An earlier resume entry is seeded here. After the failed run, the test expects no PavexSetup
    // value under RunOnce.
    e2e::SetUserString(kRunOnceKey, L"PavexSetup", L"\"C:\\earlier\\PavexSetup.exe\" \"C:\\earlier.tvxdat\"");
    const e2e::RunResult result =
        RunScript({L"start-windows-service|name=PavexE2ENoSuchService|abort-on-failure=yes",
                   L"reboot|force=yes", L"#never"});
    // Exit code 2 comes from the fatal first line. The reboot line then records failure without
    // asking anything or arranging a resume.
    EXPECT_TRUE(e2e::EndedWith(result, 2)); // and no restart question
    EXPECT_TRUE(result.dialogs.empty());
    EXPECT_FALSE(result.restartRefused); // the harness refuses a restart, and would have seen it
    EXPECT_FALSE(e2e::GetUserString(kRunOnceKey, L"PavexSetup").has_value());
    // No AlwaysAppend value may be written either, since no resumed run is arranged whose log it
    // would keep appending to.
    EXPECT_FALSE(e2e::GetUserDword(L"Software\\Pavex4\\Logging", L"AlwaysAppend").has_value());
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1], L"reboot|force=yes|result=failure");
    EXPECT_EQ(journal[2], L"#never");
}

TEST_F(SystemCommands, SetEventWithoutAWaiterSucceeds)
{
    // With no program holding the named event, set-event still succeeds and only logs that the
    // event is missing.
    EXPECT_TRUE(e2e::EndedWith(RunScript({L"set-event|name=PavexE2ENobody"}), 0));
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"set-event|name=PavexE2ENobody|result=success"}));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"An event named 'PavexE2ENobody' does not exist."));
}

// The waiting program, started before the run and ended at the latest when the test ends.
class RunningWaiter
{
  public:
    // Starts the waiter with the event name, the report path and 20000 as its arguments. The
    // command line sits in a modifiable wstring because CreateProcessW may write into that buffer.
    // The thread handle is closed at once, and only the process handle is kept.
    RunningWaiter(const std::wstring& name, const std::wstring& report) : m_report(report)
    {
        std::wstring commandLine =
            L"\"" + e2e::EventWaiterExePath() + L"\" " + name + L" \"" + report + L"\" 20000";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &started))
        {
            m_process.Reset(started.hProcess);
            CloseHandle(started.hThread);
        }
    }
    ~RunningWaiter()
    {
        // A zero-timeout wait tells whether the waiter has already ended. Only a waiter that is
        // still running is terminated.
        if (m_process && WaitForSingleObject(m_process.Get(), 0) != WAIT_OBJECT_0)
            TerminateProcess(m_process.Get(), 1);
    }

    // The report once it says more than `waiting` (bounded).
    std::string ReportAfter(const std::string& waiting, DWORD timeoutMs) const
    {
        // Polls every 20 ms until the report is non-empty and differs from waiting, or until the
        // deadline passes. It returns the last text read, which can still be empty or unchanged
        // after a timeout. For example, ReportAfter("", 10000) returns as soon as the file holds
        // any text.
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        for (;;)
        {
            const std::string report = e2e::ReadFileBytes(m_report).value_or("");
            if ((!report.empty() && report != waiting) || GetTickCount64() > end)
                return report;
            Sleep(20);
        }
    }
    // If the process hasn't ended within timeoutMs, the result stays STILL_ACTIVE, so a comparison
    // with 0 fails instead of blocking.
    DWORD ExitCode(DWORD timeoutMs) const
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_process.Get(), &code);
        return code;
    }

  private:
    std::wstring m_report;
    UniqueHandle m_process;
};

TEST_F(SystemCommands, SetEventWakesTheWaiterWhichFindsANewGuid)
{
    const RunningWaiter waiter(L"PavexE2EWaiter", sandbox.Folder() + L"waiter.txt");
    // The waiter must report ready before the run, so the named event exists when set-event looks
    // for it.
    ASSERT_EQ(waiter.ReportAfter("", 10000), "ready");

    EXPECT_TRUE(e2e::EndedWith(RunScript({L"set-event|name=PavexE2EWaiter"}), 0));
    EXPECT_EQ(waiter.ExitCode(10000), 0u);
    const std::string report = waiter.ReportAfter("ready", 1000);
    ASSERT_EQ(report.substr(0, 4), "set ") << report;
    // The report is "set " followed by two 38-character GUIDs with one separator between them. The
    // first spans offsets 4 to 41, the separator sits at offset 42, and the second starts at 4 +
    // 38 + 1 = 43.
    const std::string waited = report.substr(4, 38);
    const std::string next = report.substr(43, 38);
    EXPECT_NE(waited, next);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Event set."));
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"set-event|name=PavexE2EWaiter|result=success"}));
}
} // namespace
