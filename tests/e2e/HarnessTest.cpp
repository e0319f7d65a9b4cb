// The harness and the UI driver themselves: boxes are found, read and answered, and nothing hangs.
#include "ProgramStubChecks.h"
#include "RunRecords.h"
#include "SetupHarness.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

namespace
{

std::wstring BoxCommand(const std::wstring& caption, const std::wstring& text, UINT style)
{
    return L"\"" + e2e::BoxShowExePath() + L"\" \"" + caption + L"\" \"" + text + L"\" " +
           std::to_wstring(style);
}

// The tests, the benchmarks and the demo run the shipped program, whose restart of Windows is real: the
// harness refuses one that a program under it asks for, so that it ends nothing, and reports it.
TEST(Harness, RefusesARestartOfWindowsAndReportsIt)
{
    e2e::RunOptions options;
    options.timeoutMs = 30000;
    const e2e::RunResult asked = e2e::RunProgram(L"\"" + e2e::WindowsRestarterExePath() + L"\"", options);
    EXPECT_FALSE(asked.timedOut);
    EXPECT_EQ(asked.exitCode, 0u); // ExitWindowsEx returned TRUE
    EXPECT_TRUE(asked.restartRefused);

    const e2e::RunResult notAsked = e2e::RunProgram(L"\"" + e2e::SleeperExePath() + L"\" 10", options);
    EXPECT_EQ(notAsked.exitCode, 0u);
    EXPECT_FALSE(notAsked.restartRefused);
}

TEST(Harness, DriverReadsAndAnswersAMessageBox)
{
    struct Case
    {
        UINT style;
        ui::Action action;
        int buttonId;
        DWORD expectedExitCode;
    };
    const Case cases[] = {
        {MB_YESNO, ui::Action::Press, IDNO, IDNO},
        {MB_YESNO, ui::Action::Press, IDYES, IDYES},
        {MB_OKCANCEL, ui::Action::Escape, 0, IDCANCEL},
        {MB_OKCANCEL, ui::Action::Enter, 0, IDOK},
    };
    for (const Case& c : cases)
    {
        e2e::RunOptions options;
        ui::Response response;
        response.matches = [](const ui::DialogInfo& info) { return info.caption == L"Driver Caption"; };
        response.action = c.action;
        response.buttonId = c.buttonId;
        options.responses = {response};
        options.timeoutMs = 20000;
        const e2e::RunResult result =
            e2e::RunProgram(BoxCommand(L"Driver Caption", L"Question text", c.style), options);

        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, c.expectedExitCode) << "style " << c.style;
        ASSERT_EQ(result.dialogs.size(), 1u);
        EXPECT_EQ(result.dialogs[0].text, L"Question text");
        EXPECT_TRUE(result.unexpected.empty());
    }
}

TEST(Harness, ReportsTheButtonsOfABox)
{
    e2e::RunOptions options;
    options.responses = {ui::PressOn(L"Buttons", IDNO)};
    const e2e::RunResult result = e2e::RunProgram(BoxCommand(L"Caption", L"Buttons", MB_YESNO), options);
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_TRUE(result.dialogs[0].HasButton(IDYES));
    EXPECT_TRUE(result.dialogs[0].HasButton(IDNO));
    EXPECT_FALSE(result.dialogs[0].HasButton(IDOK));
}

TEST(Harness, TellsWhetherABoxShowsAnIcon)
{
    const std::pair<UINT, bool> cases[] = {
        {MB_OK, false}, {MB_OK | MB_ICONINFORMATION, true}, {MB_YESNO | MB_ICONQUESTION, true}};
    for (const auto& [style, iconShown] : cases)
    {
        e2e::RunOptions options;
        ui::Response answer;
        answer.action = ui::Action::Escape;
        options.responses = {answer};
        options.timeoutMs = 20000; // three runs within the test's bound
        const e2e::RunResult result = e2e::RunProgram(BoxCommand(L"Caption", L"Icon", style), options);
        ASSERT_EQ(result.dialogs.size(), 1u);
        EXPECT_EQ(result.dialogs[0].hasIcon, iconShown) << "style " << style;
    }
}

TEST(Harness, UnexpectedBoxIsRecordedAndClosedInsteadOfHanging)
{
    const e2e::RunResult result = e2e::RunProgram(BoxCommand(L"Surprise", L"Nobody expects this", MB_OK), {});
    EXPECT_FALSE(result.timedOut);
    ASSERT_EQ(result.unexpected.size(), 1u);
    EXPECT_EQ(result.unexpected[0].text, L"Nobody expects this");
}

// Whether a process of that file name runs, waiting up to a few seconds for it to go: ending a process
// takes effect a moment after the call.
bool StillRunningAfterAWhile(const std::wstring& exeName)
{
    for (int attempt = 0; attempt < 250; ++attempt)
    {
        bool found = false;
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
             more = Process32NextW(snapshot, &entry))
            found = _wcsicmp(entry.szExeFile, exeName.c_str()) == 0;
        CloseHandle(snapshot);
        if (!found)
            return false;
        Sleep(20);
    }
    return true;
}

TEST(Harness, TimeOutEndsTheWholeTreeOfAProgramThatNeverFinishes)
{
    e2e::RunOptions options;
    options.timeoutMs = 5000;
    // A box nobody answers: the response matches nothing, so the watcher would close it; keep it open
    // by answering it with a button the box does not have. The box comes from a child of cmd, so the
    // time-out has a tree to end, not just the process it started.
    options.responses = {ui::PressOn(L"Stay", 12345)};
    const e2e::RunResult result =
        e2e::RunProgram(L"cmd.exe /c \"" + BoxCommand(L"Caption", L"Stay", MB_OK) + L"\"", options);
    EXPECT_TRUE(result.timedOut);
    ASSERT_EQ(result.dialogs.size(), 1u); // the child was up when the time ran out
    EXPECT_EQ(result.exitCode, 0xDEADu);  // ended by the harness, not by itself
    EXPECT_FALSE(StillRunningAfterAWhile(L"BoxShow.exe"));
}

// A process whose parent ended before the time-out is still part of the run: the elevated copy starts
// the stub without waiting and ends with its section, and the parent is still waiting when the time
// runs out. A walk of the parent links from the program cannot reach the stub; left alive, such a
// process holds the test runner's output until the runner gives up.
TEST(Harness, TimeOutAlsoEndsAProcessWhoseParentHasEnded)
{
    e2e::Sandbox sandbox(L"HarnessOrphan");
    sandbox.SetProductKeyPresent();
    e2e::PlaceProgramStub(sandbox.Folder() + L"Orphan.exe");
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"requires-elevation", L"execute|arg1=sleep:60000|program=Orphan.exe",
                         L"end-elevation", L"wait|seconds=60"});
    e2e::RunOptions options;
    options.timeoutMs = 8000;
    const e2e::RunResult result = sandbox.Run(options);
    ASSERT_TRUE(result.timedOut);
    ASSERT_EQ(e2e::StubStarts(sandbox.Folder() + L"Orphan.exe").size(), 1u); // it was started
    EXPECT_FALSE(StillRunningAfterAWhile(L"Orphan.exe"));
}

} // namespace
