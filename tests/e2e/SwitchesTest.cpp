// The command-line switches as a user gives them, and the language question of a user's first run.
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr wchar_t kProductKey[] = L"Software\\Solmar";
constexpr wchar_t kLanguageValue[] = L"UserInterfaceLanguage";

bool IsLanguageDialog(const ui::DialogInfo& dialog)
{
    return dialog.comboItems.size() == 8;
}

ui::Response AnswerLanguageDialog(int buttonId)
{
    ui::Response response;
    response.matches = IsLanguageDialog;
    response.buttonId = buttonId;
    return response;
}

TEST(Switches, QuietFirstRunAsksNoLanguage)
{
    e2e::Sandbox sandbox(L"SwitchesQuiet");
    sandbox.WriteScript(e2e::kDiscScript, {L"#quiet"});

    e2e::RunOptions options;
    options.arguments = L"/quiet";
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(result.dialogs.empty());
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"'quiet' switch specified, Windows Installer will be run with basic UI."));
    EXPECT_FALSE(e2e::GetUserString(kProductKey, kLanguageValue).has_value());
    EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(L"Pavex4DiscScript.tvxdat")),
              std::vector<std::wstring>{L"#quiet|result=success"});
}

// Without the product key and without /quiet the language is asked: OK stores it (so it is asked once)
// and runs the script, Cancel ends the run with success before any script is read.
TEST(Switches, FirstRunAsksTheLanguage)
{
    struct Case
    {
        int button;
        bool runsScript;
    };
    for (const Case c : {Case{IDOK, true}, Case{IDCANCEL, false}})
    {
        SCOPED_TRACE(c.button);
        e2e::Sandbox sandbox(L"SwitchesLanguage");
        sandbox.WriteScript(e2e::kDiscScript, {L"#asked"});

        e2e::RunOptions options;
        options.responses = {AnswerLanguageDialog(c.button)};
        const e2e::RunResult result = sandbox.Run(options);

        EXPECT_TRUE(e2e::EndedWith(result, 0));
        ASSERT_EQ(result.dialogs.size(), 1u);
        EXPECT_TRUE(IsLanguageDialog(result.dialogs[0])) << e2e::Narrow(result.dialogs[0].Describe());
        EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
        if (c.runsScript)
        {
            EXPECT_EQ(e2e::GetUserString(kProductKey, kLanguageValue), std::optional<std::wstring>(L"en"));
            EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{L"Pavex4DiscScript.tvxdat"});
            // The answer is kept: the next run asks no more.
            const e2e::RunResult next = sandbox.Run();
            EXPECT_TRUE(e2e::EndedWith(next, 0));
            EXPECT_TRUE(next.dialogs.empty());
        }
        else
        {
            EXPECT_FALSE(e2e::GetUserString(kProductKey, kLanguageValue).has_value());
            EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
        }
    }
}

// /scripturl shows where the program looks for its script and ends the run with success; the script
// beside it is not run.
TEST(Switches, ScriptUrlShowsTheInformationBoxAndRunsNothing)
{
    e2e::Sandbox sandbox(L"SwitchesScriptUrl");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"#not-run"});

    e2e::RunOptions options;
    options.arguments = L"/scripturl";
    options.responses = {ui::PressOn(L"Auto Update script URL: ", IDOK)};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
    const std::wstring& text = result.dialogs[0].text;
    EXPECT_NE(
        text.find(L"Auto Update script URL: https://downloads.solmar.example/setup/Pavex4WebScript.tvxdat\n"),
        std::wstring::npos)
        << e2e::Narrow(text);
    EXPECT_NE(text.find(L"\nSetup directory: Solmar\n"), std::wstring::npos) << e2e::Narrow(text);
    EXPECT_NE(text.find(L"\nRegistry Key: Solmar"), std::wstring::npos) << e2e::Narrow(text);
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Terminating module, return code 0."));
}

// Switch names are compared exactly: '-' and '/' both introduce one, a capital letter makes another
// name, which is logged and ignored. Lines in an if-not-background block run only without the switch.
struct BackgroundCase
{
    const char* name;
    const wchar_t* switchText;
    bool background;
};

void PrintTo(const BackgroundCase& c, std::ostream* out)
{
    *out << e2e::Narrow(c.switchText);
}

// Each spelling runs the program once, as a test of its own with its own time bound.
class SwitchesBackground : public testing::TestWithParam<BackgroundCase>
{
};

TEST_P(SwitchesBackground, SkipsIfNotBackgroundBlocksAndAnUnknownSwitchIsIgnored)
{
    const BackgroundCase& c = GetParam();
    e2e::Sandbox sandbox(L"SwitchesBackground");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"if-not-background", L"abort|force=yes", L"end-if", L"#after"});

    e2e::RunOptions options;
    options.arguments = c.switchText;
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    const auto journal = e2e::ReadScript(e2e::JournalPath(L"Pavex4DiscScript.tvxdat"));
    if (c.background)
    {
        EXPECT_TRUE(e2e::LogHas(sandbox, L"'background' switch specified, if-not-background sections will be "
                                         L"skipped and Windows Installer UI level will be set to 'None'."));
        EXPECT_EQ(journal, (std::vector<std::wstring>{L"if-not-background|result=success",
                                                      L"abort|force=yes|result=success",
                                                      L"end-if|result=success", L"#after|result=success"}));
    }
    else
    {
        EXPECT_TRUE(e2e::LogHas(sandbox, L"Unrecognized command line switch '/Background'."));
        // The block ran: abort ended the run before the rest.
        EXPECT_EQ(journal, (std::vector<std::wstring>{L"if-not-background", L"abort|force=yes|result=success",
                                                      L"end-if", L"#after"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Spellings, SwitchesBackground,
                         testing::Values(BackgroundCase{"CapitalisedIsUnknown", L"/Background", false},
                                         BackgroundCase{"Dash", L"-background", true},
                                         BackgroundCase{"Slash", L"/background", true}),
                         [](const testing::TestParamInfo<BackgroundCase>& info)
                         { return std::string(info.param.name); });

} // namespace
