// Users whose own UI language is not English. Wine gives a process the UI language of the Unix locale it
// inherits from the program that started it, not of the environment block it is given, so these cases
// run in a test program started under that locale (tests/e2e/CMakeLists.txt) and skip anywhere else.
#include "LanguageDialogChecks.h"
#include "MessageTableFiles.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class UserLanguageFixture : public testing::Test
{
  protected:
    void RequireUserLanguage(LANGID language, const char* locale)
    {
        if (GetUserDefaultUILanguage() != language)
            GTEST_SKIP() << "needs the user UI language " << language
                         << ": run the test program with LC_ALL=" << locale;
    }

    // A first run that answers the language dialog with Enter and then shows the up-to-date alert.
    static e2e::RunResult RunFirstRun(const e2e::Sandbox& sandbox, const std::wstring& alertTable)
    {
        sandbox.WriteScript(e2e::kDiscScript, {e2e::kUpToDateAlert});
        e2e::RunOptions options;
        options.responses = {e2e::EnterOnLanguageDialog(),
                             ui::PressOn(e2e::TableMessage(alertTable, 227), IDOK)};
        options.timeoutMs = 30000;
        return sandbox.Run(options);
    }
};

class DutchUser : public UserLanguageFixture
{
  protected:
    void SetUp() override { RequireUserLanguage(0x0413, "nl_NL.UTF-8"); }
};

class GermanUser : public UserLanguageFixture
{
  protected:
    void SetUp() override { RequireUserLanguage(0x0407, "de_DE.UTF-8"); }
};

TEST_F(DutchUser, FirstRunAsksInEnglishWithEnglishPreselected)
{
    e2e::Sandbox sandbox(L"UserLanguage");
    const e2e::RunResult result = RunFirstRun(sandbox, L"en");
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 2u) << e2e::Describe(result.dialogs);
    e2e::ExpectLanguageDialog(result.dialogs[0], L"en", {305, 301, 304, 303, 306, 307, 302, 308}, 301);
    EXPECT_EQ(result.dialogs[1].text, L"Solmar is up-to-date.");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::StoredLanguageOverride(), L"en");

    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "Run",
                                 "Default system UI language: 0x0413, Default user UI language: 0x0413."))
        << e2e::Describe(log, "Info", "Run");
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "GetBestLanguageId",
                                 "No exact match for the Language ID '0x0413', checking '0x0013'."));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "GetBestLanguageId",
                                 "No exact match for the Language ID '0x0013', using '0x0409'."))
        << e2e::Describe(log, "Info", "GetBestLanguageId");
}

TEST_F(GermanUser, FirstRunAsksInGermanWithGermanPreselected)
{
    e2e::Sandbox sandbox(L"UserLanguage");
    const e2e::RunResult result = RunFirstRun(sandbox, L"de");
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 2u) << e2e::Describe(result.dialogs);
    // In German: Brasilianisches, Deutsch, Englisch, Französisch, Koreanisch, Spanisch, Traditionelles,
    // Vereinfachtes.
    e2e::ExpectLanguageDialog(result.dialogs[0], L"de", {305, 303, 301, 304, 306, 302, 308, 307}, 303);
    EXPECT_EQ(result.dialogs[1].caption, e2e::TableMessage(L"de", 215));
    EXPECT_EQ(result.dialogs[1].text, e2e::TableMessage(L"de", 227));
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::StoredLanguageOverride(), L"de");
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "Run",
                                 "Default system UI language: 0x0407, Default user UI language: 0x0407."))
        << e2e::Describe(log, "Info", "Run");
}

TEST_F(GermanUser, OverrideWinsOverTheUserLanguage)
{
    e2e::Sandbox sandbox(L"UserLanguage");
    e2e::SetUserString(e2e::kProductKey, e2e::kLanguageOverride, L"en");
    sandbox.WriteScript(e2e::kDiscScript, {e2e::kUpToDateAlert});
    e2e::RunOptions options;
    options.responses = {ui::PressOn(L"Solmar is up-to-date.", IDOK)};
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
    EXPECT_EQ(result.exitCode, 0u);
}

// The refusal to run beside a ".local" redirection comes before the UI language is chosen and speaks the
// user's language all the same.
TEST_F(GermanUser, TheDllRedirectionRefusalSpeaksGerman)
{
    e2e::Sandbox sandbox(L"UserLanguage");
    std::filesystem::create_directory(sandbox.ExePath() + L".local");
    e2e::RunOptions options;
    options.responses = {ui::PressOn(e2e::TableMessage(L"de", 320), IDOK)};
    const e2e::RunResult result = sandbox.Run(options);

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.dialogs[0].caption, e2e::TableMessage(L"de", 215));
    EXPECT_EQ(result.dialogs[0].text, e2e::TableMessage(L"de", 320));
    EXPECT_EQ(result.exitCode, 2u);
}

} // namespace
