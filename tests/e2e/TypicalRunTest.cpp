// The typical run, step by step: a user whose language is German starts the program from a disc. A
// background download of the package starts; the product is not installed, so the block is entered; the
// elevated section hands the foreground download of the same URI to the elevated copy, which takes the
// background job over and installs the package with the German transform (the package schedules a
// reboot, so the installer asks for a restart: a real 3010); the parent records the reboot flag, closes
// the section, arranges the resume and asks to restart. The user says No; at the next logon the RunOnce
// entry starts the program on its journal, which finishes the script and appends to the same log. The
// shipped program runs it all; the harness refuses a restart of Windows and fails the test if one is
// asked for.
#include "DownloadServer.h"
#include "InstallerPackages.h"
#include "MessageTableFiles.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

constexpr wchar_t kRunOnceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kLoggingKey[] = L"Software\\Pavex4\\Logging";

// The boxes of a German run, by the German texts of the source tables.
bool Shows(const ui::DialogInfo& dialog, DWORD messageId)
{
    return dialog.text.find(e2e::TableMessage(L"de", messageId)) != std::wstring::npos;
}

ui::Response LetTheProgressDialogEnd()
{
    ui::Response response;
    response.matches = [](const ui::DialogInfo& dialog) { return Shows(dialog, 218); };
    response.action = ui::Action::Leave;
    return response;
}

ui::Response AnswerNoToTheRestartQuestion()
{
    ui::Response response;
    response.matches = [](const ui::DialogInfo& dialog) { return Shows(dialog, 217); };
    response.action = ui::Action::Press;
    response.buttonId = IDNO;
    return response;
}

class TypicalRun : public testing::Test
{
  protected:
    TypicalRun() : sandbox(L"TypicalRun"), product(e2e::kSevenProductCode)
    {
        e2e::SetUserString(e2e::kProductKey, e2e::kLanguageOverride, L"de");
    }
    ~TypicalRun() override
    {
        std::error_code ignored;
        std::filesystem::remove(PublishedPackage(), ignored);
    }

    static std::wstring PublishedPackage() { return std::wstring(kHttpStateFolder) + L"root/Solmar.msi"; }

    e2e::Sandbox sandbox;
    e2e::InstalledProductGuard product;
};

TEST_F(TypicalRun, FromTheDiscThroughTheElevatedInstallToTheResumeAfterTheRestart)
{
    ASSERT_TRUE(e2e::MakeGermanTransformPackage(e2e::TestPackage(L"seven-reboot.msi"), PublishedPackage()));
    // Sent slowly, so that the background job is still under way when the copy takes it over.
    const std::wstring uri = e2e::ServerRoot() + L"Solmar.msi?chunk%3D1024&delay%3D200";
    const std::wstring download =
        L"download|uri=" + uri + L"|name=Solmar|file-path=Solmar.msi|special-folder-name=Package";
    const std::wstring install = L"install|package=%Package%|ui-level=none";
    const Lines script = {L"#Solmar disc script",
                          download + L"|background=yes",
                          L"if-not-installed|upgrade-code=" + std::wstring(e2e::kSevenUpgradeCode) +
                              L"|version=7.52.123",
                          L"requires-elevation",
                          download,
                          install,
                          L"end-elevation",
                          L"end-if",
                          L"reboot",
                          L"#after the restart"};
    sandbox.WriteScript(e2e::kDiscScript, script);

    e2e::RunOptions first;
    first.timeoutMs = 90000;
    first.responses = {LetTheProgressDialogEnd(), AnswerNoToTheRestartQuestion()};
    const e2e::RunResult run = sandbox.Run(first);

    // The first instance: reboot when convenient (3), the restart question asked and answered No.
    ASSERT_FALSE(run.timedOut) << e2e::Describe(run.dialogs);
    EXPECT_TRUE(run.unexpected.empty()) << e2e::Describe(run.unexpected);
    EXPECT_EQ(run.exitCode, 3u) << e2e::Describe(run.dialogs);
    bool asked = false;
    for (const ui::DialogInfo& dialog : run.dialogs)
        asked = asked || Shows(dialog, 217);
    EXPECT_TRUE(asked) << e2e::Describe(run.dialogs);
    EXPECT_FALSE(run.restartRefused) << "the program asked Windows to restart";

    // The parent's journal: the job ID on the background line, the block entered and the section closed
    // by the copy's outcome, the resume arranged at the reboot line.
    const Lines parent = e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{});
    ASSERT_EQ(parent.size(), script.size());
    const std::wstring jobId = e2e::LineField(parent[1], L"copy-job-id");
    EXPECT_EQ(jobId.size(), 38u) << e2e::Narrow(parent[1]);
    // The background line is closed with the section whose download took its job over.
    for (size_t line : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        EXPECT_EQ(e2e::LineField(parent[line], L"result"), L"success") << e2e::Narrow(parent[line]);
    EXPECT_EQ(parent[9], L"#after the restart");

    // The elevated copy's journal: the same job taken over (one job, not two), the package installed
    // with the German transform and its 3010.
    const Lines copy =
        e2e::ReadScript(e2e::JournalPath(L"Pavex4DiscScriptSpawned1.tvxdat")).value_or(Lines{});
    ASSERT_EQ(copy.size(), script.size());
    EXPECT_EQ(e2e::LineField(copy[4], L"copy-job-id"), jobId);
    EXPECT_EQ(e2e::LineField(copy[4], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(copy[5], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(copy[5], L"msi-result"), L"3010");
    const std::string log = sandbox.ReadLog();
    EXPECT_EQ(e2e::Occurrences(log, L"Creating BITS job with"), 1u) << log;
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Found existing copy job with JobID '" + jobId + L"'"));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"TRANSFORMS=:de-de.mst"));
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hallo");

    // The resume: a RunOnce value that starts the program on its journal, and the log kept across it.
    const std::optional<std::wstring> resume = e2e::GetUserString(kRunOnceKey, L"PavexSetup");
    ASSERT_TRUE(resume.has_value());
    EXPECT_NE(resume->find(e2e::DiscScriptJournalPath()), std::wstring::npos) << e2e::Narrow(*resume);
    EXPECT_EQ(e2e::GetUserDword(std::wstring(kLoggingKey), L"AlwaysAppend"), 2u);

    // The next logon, played as Windows would: the RunOnce value is removed and its command line run.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunOnceKey, L"PavexSetup");
    const size_t logBefore = log.size();
    const e2e::RunResult resumed = e2e::RunProgram(*resume, {});
    EXPECT_TRUE(e2e::EndedWith(resumed, 0));
    EXPECT_FALSE(resumed.restartRefused);
    const Lines finished = e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{});
    ASSERT_EQ(finished.size(), script.size());
    EXPECT_EQ(finished[9], L"#after the restart|result=success");
    const std::string appended = sandbox.ReadLog();
    ASSERT_GT(appended.size(), logBefore);
    EXPECT_EQ(appended.compare(0, logBefore, log), 0) << "the resumed run did not append to the log";
    EXPECT_FALSE(e2e::GetUserDword(std::wstring(kLoggingKey), L"AlwaysAppend").has_value());
    EXPECT_FALSE(e2e::GetUserString(kRunOnceKey, L"PavexSetup").has_value());
}

} // namespace
