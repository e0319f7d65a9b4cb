// The language dialog of a user's first run: what it shows, what OK stores and what the rest of the run
// then speaks, and that cancelling ends the run before the script. These cases need an English user
// (the Unix locale of the test session); the other users' cases are in UserLanguageTest.cpp.
#include "LanguageDialogChecks.h"
#include "MessageTableFiles.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

namespace
{

class LanguageDialog : public testing::Test
{
  protected:
    // Runs before each test of this fixture and of the two parameterised fixtures derived from it;
    // a failed assertion here skips the test body.
    void SetUp() override
    {
        // The test command pins the locale: another language here means the run is not what it seems.
        ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_ENGLISH)
            << "needs an English user UI language (the session's Unix locale)";
    }
};

TEST_F(LanguageDialog, FirstRunAsksInTheUserLanguageAndEnterKeepsThePreselectedEntry)
{
    e2e::Sandbox sandbox(L"LanguageDialog");
    sandbox.WriteScript(e2e::kDiscScript, {L"#first run"});
    e2e::RunOptions options;
    options.responses = {e2e::EnterOnLanguageDialog()};
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    // Enter keeps the preselected entry 301, and the run then stores "en" as the override.
    e2e::ExpectLanguageDialog(result.dialogs[0], L"en", {305, 301, 304, 303, 306, 307, 302, 308}, 301);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::StoredLanguageOverride(), L"en");
    const auto journal = e2e::ReadScript(e2e::DiscScriptJournalPath());
    ASSERT_TRUE(journal.has_value());
    // A comment-only script comes back in the journal with its result appended, which shows the
    // script ran after the dialog was answered.
    EXPECT_EQ(*journal, std::vector<std::wstring>{L"#first run|result=success"});
}

// One language chosen in the dialog: the English-table ID of its list entry, the override value it
// must store, the table the rest of the run must speak, and the Info line SetLanguageTransform
// must log.
struct ChosenCase
{
    DWORD entry; // message ID of the chosen entry (its English name in the list)
    const wchar_t* stored;
    const wchar_t* table;
    const char* transformLine;
};

// Gives gtest a readable parameter in failure messages: the stored value, such as "pt-br".
void PrintTo(const ChosenCase& c, std::ostream* out)
{
    *out << e2e::Narrow(c.stored);
}

// Each language runs the program once, as a test of its own with its own time bound.
class LanguageDialogChoice : public LanguageDialog, public testing::WithParamInterface<ChosenCase>
{
};

TEST_P(LanguageDialogChoice, ChosenLanguageIsStoredAndSpokenByTheRestOfTheRun)
{
    const ChosenCase& c = GetParam();
    e2e::Sandbox sandbox(L"LanguageDialog");
    sandbox.WriteScript(e2e::kDiscScript, {e2e::kUpToDateAlert});
    const std::wstring entry = e2e::TableMessage(L"en", c.entry);
    // The flag is shared between the test and the before callback, which is copied into the
    // response, so the test can read afterwards whether the selection worked.
    const auto selected = std::make_shared<bool>(false);
    // Starts from the Enter response for its matcher only, then presses OK after the callback has
    // selected the entry by its English name.
    ui::Response choose = e2e::EnterOnLanguageDialog();
    choose.action = ui::Action::Press;
    choose.buttonId = IDOK;
    choose.before = [entry, selected](HWND dialog) { *selected = ui::SelectComboItem(dialog, entry); };
    e2e::RunOptions options;
    // The second response answers the up-to-date alert, recognised by text 227 of the chosen
    // table, so it only matches if the run switched language.
    options.responses = {choose, ui::PressOn(e2e::TableMessage(c.table, 227), IDOK)};
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(*selected) << e2e::Narrow(entry) << " not in the list";
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    // Exactly the language dialog and then the alert; the alert's caption and text in the chosen
    // table show that later dialogs follow the choice.
    ASSERT_EQ(result.dialogs.size(), 2u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.dialogs[1].caption, e2e::TableMessage(c.table, 215));
    EXPECT_EQ(result.dialogs[1].text, e2e::TableMessage(c.table, 227));
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::StoredLanguageOverride(), c.stored);
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "SetLanguageTransform", c.transformLine))
        << e2e::Describe(log, "Info", "SetLanguageTransform");
    // No message lookup may warn, so every message the run needed was found in the chosen table;
    // Describe yields "  (none)\n" when nothing matches.
    EXPECT_EQ(e2e::Describe(log, "Warning", "LookupMessage"), "  (none)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageDialogChoice,
    testing::Values(
        ChosenCase{303, L"de", L"de",
                   "The best-matching Language ID for the embedded transforms is '0x0407', the transform is "
                   "'de-de.mst'."},
        ChosenCase{306, L"ko", L"ko",
                   "The best-matching Language ID for the embedded transforms is '0x0412', the transform is "
                   "'ko-kr.mst'."},
        ChosenCase{308, L"zh-hant", L"zh-hant",
                   "The best-matching Language ID for the embedded transforms is '0x7c04', the transform is "
                   "'zh-tw.mst'."},
        ChosenCase{305, L"pt-br", L"pt-br",
                   "The best-matching Language ID for the embedded transforms is '0x0416', the transform is "
                   "'pt-br.mst'."}),
    [](const testing::TestParamInfo<ChosenCase>& info)
    {
        // Test names may not contain '-', so the stored value loses its hyphens: "zh-hant" becomes
        // "zhhant", "pt-br" becomes "ptbr".
        std::string name;
        for (const wchar_t* c = info.param.stored; *c; ++c)
            if (*c != L'-')
                name += static_cast<char>(*c);
        return name;
    });

// One way to dismiss the language dialog; the name becomes both the test name and the printed
// parameter.
struct CancelCase
{
    const char* name;
    ui::Action action;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageDialogCancel : public LanguageDialog, public testing::WithParamInterface<CancelCase>
{
};

TEST_P(LanguageDialogCancel, CancellingEndsTheRunBeforeTheScriptAndStoresNothing)
{
    const CancelCase& c = GetParam();
    e2e::Sandbox sandbox(L"LanguageDialog");
    // Turns on Debug logging for the program so the dialog's OnCancel and OnOk entries reach the
    // log.
    e2e::SetUserDword(L"Software\\Pavex4\\Logging\\PavexSetup.exe", L"SeverityDebug", 1);
    sandbox.WriteScript(e2e::kDiscScript, {e2e::kUpToDateAlert});
    ui::Response cancel = e2e::EnterOnLanguageDialog();
    cancel.action = c.action;
    cancel.buttonId = IDCANCEL;
    e2e::RunOptions options;
    options.responses = {cancel};
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected); // the alert never ran
    // Only the language dialog appears, because the run ends before the script's alert could show.
    EXPECT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(e2e::HasLogEntry(log, "Debug", "LanguageDialog", "OnCancel"))
        << e2e::Describe(log, "Debug", "LanguageDialog");
    EXPECT_FALSE(e2e::HasLogEntry(log, "Debug", "LanguageDialog", "OnOk"));
    // Cancelling stores no override, not even the product key, and no journal is written because
    // the script never started.
    EXPECT_FALSE(e2e::UserKeyExists(e2e::kProductKey));
    EXPECT_FALSE(e2e::ReadFileBytes(e2e::DiscScriptJournalPath()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Ways, LanguageDialogCancel,
                         testing::Values(CancelCase{"Esc", ui::Action::Escape},
                                         CancelCase{"CloseBox", ui::Action::Close},
                                         CancelCase{"CancelButton", ui::Action::Press}),
                         [](const testing::TestParamInfo<CancelCase>& info)
                         { return std::string(info.param.name); });

// The language a first run stored (FirstRunAsks... shows what it stores) keeps a later run from asking.
TEST_F(LanguageDialog, ALaterRunWithAStoredLanguageDoesNotAsk)
{
    e2e::Sandbox sandbox(L"LanguageDialog");
    sandbox.WriteScript(e2e::kDiscScript, {L"#either run"});
    // Stores the override a first run would leave, under the product key, before the run starts.
    e2e::SetUserString(e2e::kProductKey, e2e::kLanguageOverride, L"en");
    e2e::RunOptions options;
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);
    ASSERT_FALSE(result.timedOut);
    // No dialog at all: with an override already stored, the language question is skipped.
    EXPECT_TRUE(result.dialogs.empty()) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::StoredLanguageOverride(), L"en");
}

TEST_F(LanguageDialog, QuietFirstRunDoesNotAskAndStoresNothing)
{
    e2e::Sandbox sandbox(L"LanguageDialog");
    sandbox.WriteScript(e2e::kDiscScript, {L"#quiet run"});
    e2e::RunOptions options;
    // Quiet mode skips the dialog and leaves the product key unwritten, yet the script still runs,
    // as the journal shows.
    options.arguments = L"/quiet";
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.dialogs.empty()) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(e2e::UserKeyExists(e2e::kProductKey));
    const auto journal = e2e::ReadScript(e2e::DiscScriptJournalPath());
    ASSERT_TRUE(journal.has_value()); // the run went on without asking
    EXPECT_EQ(*journal, std::vector<std::wstring>{L"#quiet run|result=success"});
}

} // namespace
