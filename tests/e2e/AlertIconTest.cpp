// alert icon words: the named words choose a standard icon or none, an empty or unknown word the
// program's own icon; an unknown word is logged and the box is shown all the same.
#include "RunRecords.h"
#include "ScreenIcons.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Each word runs the program once, as a test of its own with its own time bound.
struct IconCase
{
    const char* name;
    const wchar_t* word; // nullptr: no icon parameter on the line
    const wchar_t* icon; // the icon seen on the screen; empty: none
    const char* label;   // of the "Displaying message box" log line
    bool warned;
};

void PrintTo(const IconCase& c, std::ostream* out)
{
    *out << (c.word ? "icon=" + e2e::Narrow(c.word) : std::string("no icon parameter"));
}

class AlertIcon : public testing::TestWithParam<IconCase>
{
};

TEST_P(AlertIcon, IconWordDecidesTheIconOfAPlainAlert)
{
    const IconCase& c = GetParam();
    const e2e::KnownBoxIcons known;
    ASSERT_TRUE(known.AllLoaded());
    e2e::Sandbox sandbox(L"AlertIcon");
    sandbox.SetProductKeyPresent();
    std::wstring line = L"alert|title=Icon check|message=The icon word decides.";
    if (c.word)
        line += std::wstring(L"|icon=") + c.word;
    sandbox.WriteScript(e2e::kDiscScript, {line});

    const auto seen = std::make_shared<e2e::IconMatch>();
    ui::Response answer = ui::PressOn(L"The icon word decides.", IDOK);
    if (*c.icon)
        answer.before = [seen, &known](HWND box)
        { *seen = e2e::IdentifyBoxIcon(box, known.Candidates(), 3000); };
    e2e::RunOptions options;
    options.responses = {answer};
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.dialogs[0].text, L"The icon word decides.");
    EXPECT_EQ(result.dialogs[0].hasIcon, *c.icon != L'\0');
    if (*c.icon)
    {
        EXPECT_EQ(seen->name, c.icon);
        EXPECT_LE(seen->distance, 1.0) << "the nearest icon is " << e2e::Narrow(seen->name);
    }
    EXPECT_TRUE(
        e2e::HasLogEntry(log, "Info", "PavexMessageBox",
                         std::string("Displaying message box with title 'Icon check', message 'The icon "
                                     "word decides.' and ") +
                             c.label + " icon."))
        << e2e::Describe(log, "Info", "PavexMessageBox");
    const std::string unrecognized = "Unrecognized icon type '" + e2e::Narrow(c.word ? c.word : L"") + "'.";
    EXPECT_EQ(e2e::HasLogEntry(log, "Warning", "PavexMessageBox", unrecognized), c.warned)
        << e2e::Describe(log, "Warning");
}

INSTANTIATE_TEST_SUITE_P(Words, AlertIcon,
                         testing::Values(IconCase{"Info", L"info", L"information", "an information", false},
                                         IconCase{"Warning", L"warning", L"warning", "a warning", false},
                                         IconCase{"Error", L"error", L"error", "an error", false},
                                         IconCase{"None", L"none", L"", "no", false},
                                         IconCase{"Empty", L"", L"program", "a Pavex", false},
                                         IconCase{"Absent", nullptr, L"program", "a Pavex", false},
                                         // words are compared case-sensitively
                                         IconCase{"InfoCapitalised", L"Info", L"program", "a Pavex", true}),
                         [](const testing::TestParamInfo<IconCase>& info)
                         { return std::string(info.param.name); });

} // namespace
