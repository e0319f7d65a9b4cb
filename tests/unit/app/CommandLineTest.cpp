/*
 * Checks ParseCommandLine, which splits a command line into positional tokens and sets the quiet,
 * background and elevated-copy flags on a SetupEngine, calling its last argument where it would
 * show a message box. The parameterised table pins the splitting rules case by case. Two single
 * tests cover the script-URL switch, which makes the parse fail only after every token is read,
 * and a null command line. Each test builds its own engine, so no flag carries over between cases.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
using Tokens = std::vector<std::wstring>;

// One row: the raw command line and what parsing must yield, which is the positional tokens in
// order (the program path counts as the first) and the three switch flags.
struct TokenCase
{
    const char* name;
    const wchar_t* commandLine;
    Tokens positional;
    bool elevated;
    bool quiet;
    bool background;
};

// gtest uses a PrintTo declared beside the parameter type when it names a failing case, so only
// the case name is printed.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseCommandLineTest : public testing::TestWithParam<TokenCase>
{
};

TEST_P(ParseCommandLineTest, SplitsTokensAndSetsSwitches)
{
    const TokenCase& c = GetParam();
    SetupEngine engine;
    // Seeded with a leftover entry that no expected list holds, so the parser must replace the
    // vector's contents rather than append to them.
    Tokens positional = {L"left over"};
    // Counts calls of the box callback: every tabled case must parse without one and return true.
    int boxes = 0;
    EXPECT_TRUE(ParseCommandLine(c.commandLine, positional, engine, [&] { ++boxes; }));
    EXPECT_EQ(positional, c.positional);
    EXPECT_EQ(engine.process.elevatedCopy, c.elevated);
    EXPECT_EQ(engine.process.quiet, c.quiet);
    EXPECT_EQ(engine.process.background, c.background);
    EXPECT_EQ(boxes, 0);
}

// Tokens split on spaces only, so a tab stays inside a token and '\t/quiet' is positional, not a
// switch. A quote opens a token only at its start; in mid-token it is kept as text. A closing
// quote ends the token even with no space after it, so '"a b"c' gives 'a b' then 'c'. A token
// starting with '/' or '-' is taken as a switch even when unknown or quoted, and is left out of
// the positional list. Switch names match case-sensitively.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    testing::Values(
        TokenCase{"QuotedScriptWithSpaceAndQuiet",
                  L"\"C:\\Program Files\\PavexSetup.exe\" \"C:\\My Scripts\\a.tvxdat\" /quiet",
                  {L"C:\\Program Files\\PavexSetup.exe", L"C:\\My Scripts\\a.tvxdat"},
                  false,
                  true,
                  false},
        TokenCase{"DashBackground", L"PavexSetup.exe -background", {L"PavexSetup.exe"}, false, false, true},
        TokenCase{"SlashBackground", L"PavexSetup.exe /background", {L"PavexSetup.exe"}, false, false, true},
        TokenCase{"SwitchNamesAreCaseSensitive",
                  L"PavexSetup.exe /Background -QUIET",
                  {L"PavexSetup.exe"},
                  false,
                  false,
                  false},
        TokenCase{"UnknownSwitchesAreNotPositional",
                  L"PavexSetup.exe - /x s",
                  {L"PavexSetup.exe", L"s"},
                  false,
                  false,
                  false},
        TokenCase{"TwoSpacesGiveNoEmptyToken",
                  L"PavexSetup.exe  script.tvxdat",
                  {L"PavexSetup.exe", L"script.tvxdat"},
                  false,
                  false,
                  false},
        TokenCase{"LeadingAndTrailingSpaces",
                  L"  PavexSetup.exe script.tvxdat  ",
                  {L"PavexSetup.exe", L"script.tvxdat"},
                  false,
                  false,
                  false},
        TokenCase{"UnclosedQuoteRunsToTheEnd",
                  L"PavexSetup.exe \"C:\\a b\\s.tvxdat /quiet",
                  {L"PavexSetup.exe", L"C:\\a b\\s.tvxdat /quiet"},
                  false,
                  false,
                  false},
        TokenCase{"TabsDoNotSeparate",
                  L"PavexSetup.exe\tscript.tvxdat \t/quiet",
                  {L"PavexSetup.exe\tscript.tvxdat", L"\t/quiet"},
                  false,
                  false,
                  false},
        TokenCase{"QuoteInsideATokenIsKept",
                  L"PavexSetup.exe a\"b c\"",
                  {L"PavexSetup.exe", L"a\"b", L"c\""},
                  false,
                  false,
                  false},
        TokenCase{"QuotedTokenEndsAtItsQuote",
                  L"PavexSetup.exe \"a b\"c d",
                  {L"PavexSetup.exe", L"a b", L"c", L"d"},
                  false,
                  false,
                  false},
        TokenCase{"EmptyQuotedToken",
                  L"PavexSetup.exe \"\" s",
                  {L"PavexSetup.exe", L"", L"s"},
                  false,
                  false,
                  false},
        TokenCase{"QuotedSwitch", L"PavexSetup.exe \"/quiet\"", {L"PavexSetup.exe"}, false, true, false},
        TokenCase{"ElevatedCopy",
                  L"\"C:\\x y\\PavexSetup.exe\" /elevated "
                  L"\"C:\\Users\\u\\AppData\\Local\\Solmar\\Install\\Spawned2.tvxdat\" 2 4242",
                  {L"C:\\x y\\PavexSetup.exe",
                   L"C:\\Users\\u\\AppData\\Local\\Solmar\\Install\\Spawned2.tvxdat", L"2", L"4242"},
                  true,
                  false,
                  false},
        TokenCase{"UrlWithBothModes",
                  L"PavexSetup.exe https://host/a.tvxdat /quiet -background",
                  {L"PavexSetup.exe", L"https://host/a.tvxdat"},
                  false,
                  true,
                  true},
        TokenCase{"FurtherTokensCollected",
                  L"p s 1 2 3 4",
                  {L"p", L"s", L"1", L"2", L"3", L"4"},
                  false,
                  false,
                  false},
        TokenCase{"Empty", L"", {}, false, false, false}));

// The script-URL switch shows the box once and makes the call return false, yet parsing runs to
// the end: '/quiet' and '-elevated' after it still take effect and 's.tvxdat' is still collected.
TEST(ParseCommandLine, ScriptUrlShowsTheBoxAndEndsTheRunAfterParsingEverything)
{
    SetupEngine engine;
    Tokens positional;
    int boxes = 0;
    EXPECT_FALSE(ParseCommandLine(L"PavexSetup.exe /scripturl /quiet s.tvxdat -elevated", positional, engine,
                                  [&] { ++boxes; }));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(positional, (Tokens{L"PavexSetup.exe", L"s.tvxdat"}));
    EXPECT_TRUE(engine.process.quiet);
    EXPECT_TRUE(engine.process.elevatedCopy);
}

// A null command line is accepted and, like an empty one, leaves no tokens, which also clears the
// seeded entry.
TEST(ParseCommandLine, NullCommandLineGivesNoArguments)
{
    SetupEngine engine;
    Tokens positional = {L"x"};
    EXPECT_TRUE(ParseCommandLine(nullptr, positional, engine, [] {}));
    EXPECT_TRUE(positional.empty());
}
} // namespace
