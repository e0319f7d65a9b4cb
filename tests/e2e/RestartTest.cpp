// A script that asks for a restart: the resume is arranged (RunOnce value, log kept across the
// restart), the user is asked, Windows is restarted, and the "logon" after it resumes the journal at the
// line after `reboot`. Wine never runs RunOnce values, so the test plays the logon. Only the restart
// itself needs the test build of the program (its seam records the restart instead, since a restart
// under Wine ends the processes of the session); the runs that must not restart run the shipped program,
// and the harness fails them if they ask Windows to restart (RunResult::restartRefused).
#include "SetupHarness.h"

#include <gtest/gtest.h>

namespace
{

constexpr wchar_t kRunOnceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kLoggingKey[] = L"Software\\Pavex4\\Logging";

class Restart : public testing::Test
{
  protected:
    Restart() : sandbox(L"Restart") {}

    // The test build of the program, whose restart appends a line to RebootRecord().
    e2e::RunOptions WithRebootSeam(std::vector<ui::Response> responses)
    {
        sandbox.UseProgram(e2e::Program::WithSeams);
        e2e::RunOptions options;
        options.responses = std::move(responses);
        options.environment = {{L"PAVEX_SEAM_REBOOT_LOG", RebootRecord()}};
        return options;
    }
    static e2e::RunOptions Answering(std::vector<ui::Response> responses)
    {
        e2e::RunOptions options;
        options.responses = std::move(responses);
        return options;
    }
    std::wstring RebootRecord() const { return sandbox.Folder() + L"reboot.txt"; }
    std::wstring Journal() const { return e2e::SetupDirectory() + L"Pavex4DiscScript.tvxdat"; }

    e2e::Sandbox sandbox;
};

TEST_F(Restart, ArrangesTheResumeRestartsOnYesAndTheNextLogonResumesAfterTheRebootLine)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat",
                        {L"#before", L"reboot|force=yes", L"write-after-restart", L"#last"});

    const e2e::RunResult first = sandbox.Run(WithRebootSeam({ui::PressOn(L"Restart now?", IDYES)}));
    ASSERT_FALSE(first.timedOut);
    EXPECT_TRUE(first.unexpected.empty()) << first.unexpected[0].Describe().c_str();
    EXPECT_EQ(first.exitCode, 0u); // no reboot flag: the forced restart ends the run with success
    ASSERT_EQ(first.dialogs.size(), 1u);
    EXPECT_EQ(e2e::ReadFileBytes(RebootRecord()).value_or(""), "ExitWindowsEx 0x2 0x80040002\r\n");

    const auto runOnce = e2e::GetUserString(kRunOnceKey, L"PavexSetup");
    ASSERT_TRUE(runOnce.has_value());
    EXPECT_EQ(*runOnce, L"\"" + sandbox.ExePath() + L"\" \"" + Journal() + L"\"");
    EXPECT_EQ(e2e::GetUserDword(kLoggingKey, L"AlwaysAppend"), 2u);
    EXPECT_EQ(e2e::ReadScript(Journal()),
              (std::vector<std::wstring>{L"#before|result=success", L"reboot|force=yes|result=success",
                                         L"write-after-restart", L"#last"}));

    // The logon after the restart runs the RunOnce value once.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunOnceKey, L"PavexSetup");
    e2e::RunOptions logon;
    logon.timeoutMs = 60000;
    const e2e::RunResult second = e2e::RunProgram(*runOnce, logon);
    ASSERT_FALSE(second.timedOut);
    EXPECT_TRUE(second.unexpected.empty());
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_EQ(e2e::ReadScript(Journal()),
              (std::vector<std::wstring>{L"#before|result=success", L"reboot|force=yes|result=success",
                                         L"write-after-restart|result=success", L"#last|result=success"}));
    EXPECT_FALSE(e2e::GetUserDword(kLoggingKey, L"AlwaysAppend").has_value());

    // One log across the restart: the first run's lines are still there.
    const std::string log = sandbox.ReadLog();
    EXPECT_NE(log.find("Reboot pending, flagging for restart."), std::string::npos);
    EXPECT_NE(log.find("Deleting Logging key DWORD value 'AlwaysAppend' after system restart."),
              std::string::npos);
    EXPECT_NE(log.find("Line already processed with result 'success', skipping."), std::string::npos);
}

TEST_F(Restart, AnsweringNoLeavesWindowsRunning)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat", {L"reboot|force=yes", L"#later"});
    const e2e::RunResult result = sandbox.Run(Answering({ui::PressOn(L"Restart now?", IDNO)}));
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty());
    ASSERT_EQ(result.dialogs.size(), 1u); // the question was asked, and answered No
    EXPECT_NE(result.dialogs[0].text.find(L"Restart now?"), std::wstring::npos);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(result.restartRefused);
    EXPECT_TRUE(e2e::GetUserString(kRunOnceKey, L"PavexSetup").has_value()); // the resume stays arranged
}

TEST_F(Restart, NoPendingRestartGoesOn)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat", {L"reboot", L"#later"});
    const e2e::RunResult result = sandbox.Run(Answering({}));
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty());
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(result.restartRefused);
    EXPECT_EQ(e2e::ReadScript(Journal()),
              (std::vector<std::wstring>{L"reboot|result=success", L"#later|result=success"}));
    EXPECT_FALSE(e2e::GetUserString(kRunOnceKey, L"PavexSetup").has_value());
    EXPECT_NE(sandbox.ReadLog().find("No reboots pending, not restarting."), std::string::npos);
}

} // namespace
