// The exit code a caller reads: success, retry and fail from what the script does, and fail (never the
// runtime's abort code 3, which callers would read as "reboot") when an error escapes the run.
#include "RunRecords.h"
#include "platform/UniqueHandle.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

constexpr wchar_t kJournal[] = L"Pavex4DiscScript.tvxdat";

struct ExitCase
{
    const char* name;
    std::vector<std::wstring> script;
    std::wstring arguments;
    std::vector<ui::Response> responses;
    DWORD exitCode;
    std::vector<std::wstring> journal;
};

std::vector<ExitCase> ExitCases()
{
    // Parameters are written back in name order.
    const std::wstring question = L"alert|message=Stop the setup?|yes-no-set-abort-on-yes=yes";
    const std::wstring asked = L"alert|message=Stop the setup?|result=success|yes-no-set-abort-on-yes=yes";
    return {
        {"ForcedAbortSucceedsAndStops",
         {L"#first", L"abort|force=yes", L"#never"},
         L"",
         {},
         0,
         {L"#first|result=success", L"abort|force=yes|result=success", L"#never"}},
        {"YesToAnAbortQuestionFailsAtTheNextAbort",
         {question, L"abort", L"#never"},
         L"",
         {ui::PressOn(L"Stop the setup?", IDYES)},
         2,
         {asked, L"abort|result=success", L"#never"}},
        {"NoToAnAbortQuestionGoesOn",
         {question, L"abort", L"#after"},
         L"",
         {ui::PressOn(L"Stop the setup?", IDNO)},
         0,
         {asked, L"abort|result=success", L"#after|result=success"}},
        {"YesWithoutAnAbortLineFailsAtTheEnd",
         {question, L"#after"},
         L"",
         {ui::PressOn(L"Stop the setup?", IDYES)},
         2,
         {asked, L"#after|result=success"}},
        {"BackgroundAbortAsksForARetry",
         {L"abort|if-background=yes|force=yes", L"#never"},
         L"/background",
         {},
         1,
         {L"abort|force=yes|if-background=yes|result=success", L"#never"}},
        {"BackgroundAbortIsSkippedInTheForeground",
         {L"abort|if-background=yes|force=yes", L"#after"},
         L"",
         {},
         0,
         {L"abort|force=yes|if-background=yes|result=success", L"#after|result=success"}},
    };
}

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case runs the program once, as a test of its own with its own time bound.
class ExitCodeCases : public testing::TestWithParam<ExitCase>
{
};

TEST_P(ExitCodeCases, FollowsTheScriptsAbortAndQuestions)
{
    const ExitCase& c = GetParam();
    e2e::Sandbox sandbox(L"ExitCode");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, c.script);

    e2e::RunOptions options;
    options.arguments = c.arguments;
    options.responses = c.responses;
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, c.exitCode));
    EXPECT_EQ(result.dialogs.size(), c.responses.size());
    EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(kJournal)), c.journal);
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"Terminating module, return code " + std::to_wstring(c.exitCode) + L"."));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitCodeCases, testing::ValuesIn(ExitCases()),
                         [](const testing::TestParamInfo<ExitCase>& info)
                         { return std::string(info.param.name); });

// A setup that gives up must not come back after the next logon: abort drops the pending resume.
TEST(ExitCode, AnAbortRemovesThePendingResume)
{
    e2e::Sandbox sandbox(L"ExitCodeRunOnce");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"abort|force=yes"});
    const std::wstring runOnce = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    e2e::SetUserString(runOnce, L"PavexSetup",
                       L"\"" + sandbox.ExePath() + L"\" \"" + e2e::JournalPath(kJournal) + L"\"");

    const e2e::RunResult result = sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_FALSE(e2e::GetUserString(runOnce, L"PavexSetup").has_value());
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Deleted registry value 'PavexSetup'."));
}

// The journal cannot be written where a folder holds its name: `save` raises, nothing in the run
// catches it, and the process ends with fail.
TEST(ExitCode, AnErrorThatEscapesACommandEndsTheRunWithFail)
{
    e2e::Sandbox sandbox(L"ExitCodeSaveError");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"#first", L"save", L"#never"});
    std::filesystem::create_directories(e2e::JournalPath(kJournal));

    const e2e::RunResult result = sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, 2));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Issuing exception 0x"));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Setup ended by an unexpected error: "));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Terminating module, return code 2."));
    EXPECT_TRUE(std::filesystem::is_directory(e2e::JournalPath(kJournal)));
}

// Software\Solmar with an ACL that refuses reading and writing its values and subkeys (the owner may
// still change the ACL, which is how the guard removes it again).
class UnreadableProductKey
{
  public:
    UnreadableProductKey()
    {
        UniqueRegKey key;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(),
                                  nullptr),
                  ERROR_SUCCESS);
        m_applied = SetAcl(key.Get(), L"D:P(D;;0x3F;;;WD)(A;;KA;;;WD)");
    }
    ~UnreadableProductKey()
    {
        UniqueRegKey key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kPath, 0, WRITE_DAC, key.Put()) == ERROR_SUCCESS)
            SetAcl(key.Get(), L"D:P(A;;KA;;;WD)");
        e2e::DeleteUserKey(kPath);
    }
    UnreadableProductKey(const UnreadableProductKey&) = delete;
    UnreadableProductKey& operator=(const UnreadableProductKey&) = delete;

    bool Applied() const { return m_applied; }

  private:
    static constexpr wchar_t kPath[] = L"Software\\Solmar";

    static bool SetAcl(HKEY key, const wchar_t* sddl)
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                                  nullptr))
            return false;
        const UniqueLocalMemory owned(descriptor);
        return RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
    }

    bool m_applied = false;
};

// The product key exists but cannot be read: the run takes it for a first run and asks the language;
// storing the answer then fails, and that error ends the process with fail.
TEST(ExitCode, AnErrorThatEscapesTheRunEndsTheProcessWithFail)
{
    e2e::Sandbox sandbox(L"ExitCodeLanguageError");
    sandbox.WriteScript(e2e::kDiscScript, {L"#never"});
    const UnreadableProductKey productKey;
    ASSERT_TRUE(productKey.Applied());
    {
        UniqueRegKey probe;
        ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Solmar", 0, KEY_READ, probe.Put()),
                  ERROR_SUCCESS)
            << "this system does not enforce registry ACLs";
    }

    e2e::RunOptions options;
    ui::Response language;
    language.matches = [](const ui::DialogInfo& dialog) { return dialog.comboItems.size() == 8; };
    language.buttonId = IDOK;
    options.responses = {language};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 2));
    EXPECT_EQ(result.dialogs.size(), 1u);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Issuing exception 0x80070005"));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Setup ended by an unexpected error: "));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Terminating module, return code 2."));
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
}

} // namespace
