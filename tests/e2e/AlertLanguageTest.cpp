// alert texts in the UI language: every translated table shows its own text for the script's message IDs,
// and only an English UI lets the script's English text win (with a warning).
#include "MessageTableFiles.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

namespace
{

// One program run together with the log entries it wrote, read after the run ended.
struct RunOfOneAlert
{
    e2e::RunResult result;
    std::vector<e2e::LogEntry> log;
};

RunOfOneAlert RunAlertUnderOverride(const e2e::Sandbox& sandbox, const std::wstring& override,
                                    const std::wstring& alertLine)
{
    // The override is written before the run so the program starts in the language under test.
    e2e::SetUserString(e2e::kProductKey, e2e::kLanguageOverride, override);
    sandbox.WriteScript(e2e::kDiscScript, {alertLine});
    e2e::RunOptions options;
    options.responses = {ui::Response{}}; // the one box: answered with OK
    options.timeoutMs = 30000;
    // The log is read only after Run returns, so it holds every entry the run wrote.
    RunOfOneAlert run{sandbox.Run(options), {}};
    run.log = e2e::LogEntries(sandbox.ReadLog());
    return run;
}

// Each table and each line runs the program once, as a test of its own with its own time bound.
class AlertTranslated : public testing::TestWithParam<const wchar_t*>
{
};

TEST_P(AlertTranslated, TableShowsItsOwnTextsWithoutAWarning)
{
    const wchar_t* const table = GetParam(); // the override names the table
    // The expected caption and text come straight from the named table, under ids 215 and 227, the
    // title and message ids the alert lines here use.
    const std::wstring title = e2e::TableMessage(table, 215);
    const std::wstring text = e2e::TableMessage(table, 227);
    ASSERT_FALSE(title.empty());
    ASSERT_NE(title, L"Solmar Setup"); // else the case could not tell a translation from the script
    ASSERT_NE(text, L"Solmar is up-to-date.");

    e2e::Sandbox sandbox(L"AlertLanguage");
    const RunOfOneAlert run = RunAlertUnderOverride(sandbox, table, e2e::kUpToDateAlert);

    ASSERT_FALSE(run.result.timedOut);
    EXPECT_TRUE(run.result.unexpected.empty()) << e2e::Describe(run.result.unexpected);
    EXPECT_EQ(run.result.exitCode, 0u);
    ASSERT_EQ(run.result.dialogs.size(), 1u) << e2e::Describe(run.result.dialogs);
    const ui::DialogInfo& box = run.result.dialogs[0];
    EXPECT_EQ(box.caption, title);
    EXPECT_EQ(box.text, text);
    EXPECT_TRUE(box.HasButton(IDOK));
    // A translated table replaces the English script text without a LookupMessage warning, and no
    // error at all means every string loaded.
    EXPECT_EQ(e2e::Describe(run.log, "Warning", "LookupMessage"), "  (none)\n");
    EXPECT_EQ(e2e::Describe(run.log, "Error"), "  (none)\n");
    // The logged line must carry the translated texts, so the translation is what reached
    // PavexMessageBox.
    EXPECT_TRUE(e2e::HasLogEntry(run.log, "Info", "PavexMessageBox",
                                 "Displaying message box with title '" + e2e::Narrow(title) + "', message '" +
                                     e2e::Narrow(text) + "' and a Pavex icon."));

    const auto journal = e2e::ReadScript(e2e::DiscScriptJournalPath());
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->size(), 1u);
    EXPECT_EQ(e2e::LineField(journal->front(), L"result"), L"success");
}

INSTANTIATE_TEST_SUITE_P(Tables, AlertTranslated,
                         testing::Values(L"de", L"ko", L"zh-hant", L"es", L"fr", L"pt-br", L"zh-hans"),
                         [](const testing::TestParamInfo<const wchar_t*>& info)
                         {
                             // gtest names allow only letters, digits and underscores, so hyphens
                             // are dropped: zh-hant becomes zhhant and pt-br becomes ptbr.
                             std::string name;
                             for (const wchar_t* c = info.param; *c; ++c)
                                 if (*c != L'-')
                                     name += static_cast<char>(*c);
                             return name;
                         });

struct EnglishCase
{
    const char* name;
    const wchar_t* line;
    const wchar_t* caption;
    const wchar_t* text;
    // A message the LookupMessage warning must contain in full.
    const char* warning; // empty: none expected
};

void PrintTo(const EnglishCase& c, std::ostream* out)
{
    *out << e2e::Narrow(c.line);
}

class AlertEnglish : public testing::TestWithParam<EnglishCase>
{
};

TEST_P(AlertEnglish, UiShowsTheScriptsOwnEnglishTextAndWarns)
{
    const EnglishCase& c = GetParam();
    e2e::Sandbox sandbox(L"AlertLanguage");
    // Under the English override, script text that differs from the English table wins, and a
    // warning quotes both texts.
    const RunOfOneAlert run = RunAlertUnderOverride(sandbox, L"en", c.line);

    ASSERT_FALSE(run.result.timedOut);
    EXPECT_TRUE(run.result.unexpected.empty()) << e2e::Describe(run.result.unexpected);
    EXPECT_EQ(run.result.exitCode, 0u);
    ASSERT_EQ(run.result.dialogs.size(), 1u) << e2e::Describe(run.result.dialogs);
    EXPECT_EQ(run.result.dialogs[0].caption, c.caption);
    EXPECT_EQ(run.result.dialogs[0].text, c.text);
    // Cases that expect no warning require that LookupMessage logged no warning at all.
    if (*c.warning)
        EXPECT_TRUE(e2e::HasLogEntry(run.log, "Warning", "LookupMessage", c.warning))
            << e2e::Describe(run.log, "Warning");
    else
        EXPECT_EQ(e2e::Describe(run.log, "Warning", "LookupMessage"), "  (none)\n");
}

// In OtherTitle, id 215 holds Solmar Setup in the table but the script says Solmar Setup Wizard,
// so the caption is the script's and the warning quotes both strings; the message still matches
// and adds no second warning.
INSTANTIATE_TEST_SUITE_P(
    Lines, AlertEnglish,
    testing::Values(
        EnglishCase{
            "OtherTitle",
            L"alert|message-id-title=215|title=Solmar Setup Wizard|message-id-message=227|message=Solmar is "
            L"up-to-date.",
            L"Solmar Setup Wizard", L"Solmar is up-to-date.",
            "English string from script 'Solmar Setup Wizard' does not match English string from messages "
            "'Solmar "
            "Setup', using script string."},
        EnglishCase{
            "OtherMessage",
            L"alert|message-id-title=215|title=Solmar Setup|message-id-message=227|message=Solmar is "
            L"current.",
            L"Solmar Setup", L"Solmar is current.",
            "English string from script 'Solmar is current.' does not match English string from messages "
            "'Solmar is "
            "up-to-date.', using script string."},
        // The table's English text in the script: nothing to correct, nothing to warn about.
        EnglishCase{"TablesOwnText", e2e::kUpToDateAlert.c_str(), L"Solmar Setup", L"Solmar is up-to-date.",
                    ""},
        // No script text: the table's text.
        EnglishCase{"NoScriptText", L"alert|message-id-title=215|message-id-message=227", L"Solmar Setup",
                    L"Solmar is up-to-date.", ""}),
    [](const testing::TestParamInfo<EnglishCase>& info) { return std::string(info.param.name); });

} // namespace
