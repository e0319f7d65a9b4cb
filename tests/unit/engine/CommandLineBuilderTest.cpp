/*
 * Checks how a script line's program field and numbered argument fields become a command line.
 * BuildCommandLine joins a prefix, the resolved program, given argument text and the arguments
 * arg1, arg2 and so on, taking either plain or arg-quoted fields. BuildProgramCommand returns the
 * program and its arguments apart as well as joined, and AddArgument appends one value with its
 * quoting. Every test builds its line with MakeLine and a SetupEngine whose working and installer
 * folders the expected strings depend on. The quoting rules are also checked through
 * CommandLineToArgvW, so that values ending in backslashes are shown to reach a program whole.
 */
#include "engine/CommandLineBuilder.h"

#include "support/ScratchFolder.h"

#include <comdef.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Fields = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

ScriptLine MakeLine(const Fields& fields)
{
    ScriptLine line;
    // Gives the line its unnamed field, execute, before any named field is set.
    line.Set(L"", L"execute");
    for (const auto& [name, value] : fields)
        line.Set(name, value);
    return line;
}

struct BuildCase
{
    const char* name;
    Fields fields;
    // Text put in front of the program exactly as given, without an added space, so cmd /c
    // followed by a space yields cmd /c C:\Media\t.exe.
    const wchar_t* prefix;
    // Text placed after the program and before the numbered arguments, e.g. /log with arg1 a gives
    // t.exe /log a.
    const wchar_t* argumentText;
    // Drops quotes from the arguments, arg-quoted ones and spaced values included, but the
    // ProgramWithSpaceQuoted case shows that a program path with a space is still quoted.
    bool forceNoQuotes;
    const wchar_t* expected;
    // Expected when the program names an unrecognised %...% variable: the program and the numbered
    // arguments are then left out, so prefix P and text given yield P given.
    bool error;
};

void PrintTo(const BuildCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cases fix the numbering rules: counting starts at arg1 and stops at the first number with no
// field, so arg3 after a missing arg2 is dropped; arg01 is not arg1; a plain argN wins over
// arg-quotedN; a value with a space is quoted without being asked; and quotes inside a value are
// not escaped.
class BuildCommandLineTest : public testing::TestWithParam<BuildCase>
{
};

TEST_P(BuildCommandLineTest, AssemblesProgramAndArguments)
{
    const BuildCase& c = GetParam();
    SetupEngine engine;
    engine.folders.working = L"C:\\Media\\";
    // The %MsiDirectory% variable expands to this folder, as the ExpandedVariable case shows.
    engine.folders.installers = L"C:\\Setup\\Installers\\";
    // Seeded with the opposite of the expected answer, so the check proves that BuildCommandLine
    // writes the flag in both directions.
    bool error = !c.error;
    EXPECT_EQ(BuildCommandLine(engine, MakeLine(c.fields), c.prefix, c.argumentText, error, c.forceNoQuotes),
              c.expected);
    EXPECT_EQ(error, c.error);
}

// Programs that do not exist are taken from the working folder C:\Media\.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildCommandLineTest,
    testing::Values(
        BuildCase{"ProgramOnly", {{L"program", L"tool.exe"}}, L"", L"", false, L"C:\\Media\\tool.exe", false},
        BuildCase{"ExpandedVariable",
                  {{L"program", L"%MsiDirectory%tool.exe"}, {L"arg1", L"/x"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Setup\\Installers\\tool.exe /x",
                  false},
        BuildCase{"ProgramWithSpaceQuoted",
                  {{L"program", L"My Tool.exe"}},
                  L"",
                  L"",
                  true,
                  L"\"C:\\Media\\My Tool.exe\"",
                  false},
        BuildCase{"PrefixJoinedAsIs",
                  {{L"program", L"t.exe"}},
                  L"cmd /c ",
                  L"",
                  false,
                  L"cmd /c C:\\Media\\t.exe",
                  false},
        BuildCase{"ArgumentsOneAndThreeWithoutTwo",
                  {{L"program", L"t.exe"}, {L"arg1", L"one"}, {L"arg3", L"three"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe one",
                  false},
        BuildCase{"NoLeadingZeros",
                  {{L"program", L"t.exe"}, {L"arg01", L"one"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe",
                  false},
        BuildCase{"PlainAndQuotedMixed",
                  {{L"program", L"t.exe"}, {L"arg1", L"a"}, {L"arg-quoted2", L"b"}, {L"arg3", L"c d"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe a \"b\" \"c d\"",
                  false},
        BuildCase{"PlainWinsOverQuotedOfTheSameNumber",
                  {{L"program", L"t.exe"}, {L"arg1", L"p"}, {L"arg-quoted1", L"q"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe p",
                  false},
        BuildCase{"ForceNoQuotes",
                  {{L"program", L"t.exe"}, {L"arg1", L"a b"}, {L"arg-quoted2", L"c"}},
                  L"",
                  L"",
                  true,
                  L"C:\\Media\\t.exe a b c",
                  false},
        BuildCase{"InnerQuotesNotEscaped",
                  {{L"program", L"t.exe"}, {L"arg-quoted1", L"say \"hi\""}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe \"say \"hi\"\"",
                  false},
        BuildCase{"ArgumentsAfterGivenText",
                  {{L"program", L"t.exe"}, {L"arg1", L"a"}},
                  L"",
                  L"/log",
                  false,
                  L"C:\\Media\\t.exe /log a",
                  false},
        // An empty value adds nothing itself, but the next one is still separated from the text before.
        BuildCase{"EmptyFirstArgument",
                  {{L"program", L"t.exe"}, {L"arg1", L""}, {L"arg2", L"b"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe b",
                  false},
        BuildCase{"EmptyMiddleArgument",
                  {{L"program", L"t.exe"}, {L"arg1", L"a"}, {L"arg2", L""}, {L"arg3", L"c"}},
                  L"",
                  L"",
                  false,
                  L"C:\\Media\\t.exe a  c",
                  false},
        BuildCase{"UnrecognisedVariableLeavesProgramOut",
                  {{L"program", L"%Nope%\\t.exe"}, {L"arg1", L"a"}},
                  L"P",
                  L"given",
                  false,
                  L"P given",
                  true},
        BuildCase{"UnrecognisedVariableWithoutArgumentText",
                  {{L"program", L"%Nope%\\t.exe"}, {L"arg1", L"a"}},
                  L"P",
                  L"",
                  false,
                  L"P",
                  true}));

TEST(BuildCommandLine, ExistingProgramKeepsItsPath)
{
    const ScratchFolder scratch;
    // The program is created so that it exists, which keeps its own path instead of the working
    // folder's.
    const std::wstring program = scratch.Path() + L"\\tool.exe";
    WriteEmptyFile(program);
    SetupEngine engine;
    engine.folders.working = L"C:\\Media\\";
    // Seeded true so that a successful build must clear it.
    bool error = true;
    const std::wstring commandLine =
        BuildCommandLine(engine, MakeLine({{L"program", program.c_str()}}), L"", L"", error, false);
    EXPECT_FALSE(error);
    // The scratch folder's path may contain a space, and the expected text is quoted only in that
    // case.
    EXPECT_EQ(commandLine, program.find(L' ') == std::wstring::npos ? program : L'"' + program + L'"');
}

// Only a drive or UNC prefix keeps a path as it is; anything else comes from the working folder, even
// when the current directory (which an elevated copy inherits) holds a file of that path.
TEST(BuildCommandLine, OnlyDriveAndUncPathsStayOutsideTheWorkingFolder)
{
    const ScratchFolder scratch;
    WriteEmptyFile(scratch.File(L"tool.exe"));
    // Saves the current directory and moves into the scratch folder, where tool.exe exists, so the
    // test shows that a relative name still resolves under the working folder.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(scratch.Path().c_str()));
    SetupEngine engine;
    engine.folders.working = L"C:\\Media\\";
    // Drive and UNC paths are kept even though nothing exists at them; relative names, with or
    // without a subfolder, are joined to the working folder.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"tool.exe", L"C:\\Media\\tool.exe"},
        {L"sub\\t.exe", L"C:\\Media\\sub\\t.exe"},
        {L"D:\\missing\\t.exe", L"D:\\missing\\t.exe"},
        {L"\\\\server\\share\\t.exe", L"\\\\server\\share\\t.exe"},
    };
    for (const auto& [program, expected] : cases)
    {
        bool error = true;
        EXPECT_EQ(BuildCommandLine(engine, MakeLine({{L"program", program}}), L"", L"", error, false),
                  expected);
        EXPECT_FALSE(error);
    }
    // Restores the directory saved above so that later tests run where they started.
    SetCurrentDirectoryW(previous);
}

TEST(BuildProgramCommand, KeepsTheProgramAndItsArgumentsApart)
{
    SetupEngine engine;
    // The space in the working folder forces quotes around the program.
    engine.folders.working = L"C:\\My Media\\";
    // With false passed, arg1 a b is quoted for its space and arg-quoted2 c because of its name;
    // commandLine is the program, a space, then the arguments.
    const ProgramCommand command = BuildProgramCommand(
        engine, MakeLine({{L"program", L"t.exe"}, {L"arg1", L"a b"}, {L"arg-quoted2", L"c"}}), false);
    EXPECT_FALSE(command.unknownFolder);
    EXPECT_EQ(command.program, L"\"C:\\My Media\\t.exe\"");
    EXPECT_EQ(command.arguments, L"\"a b\" \"c\"");
    EXPECT_EQ(command.commandLine, L"\"C:\\My Media\\t.exe\" \"a b\" \"c\"");

    // An unrecognised variable sets unknownFolder and leaves the program empty rather than
    // guessing a folder.
    const ProgramCommand unknown =
        BuildProgramCommand(engine, MakeLine({{L"program", L"%Nope%\\t.exe"}}), false);
    EXPECT_TRUE(unknown.unknownFolder);
    EXPECT_TRUE(unknown.program.empty());
}

TEST(BuildCommandLine, EmptyProgramRaises)
{
    SetupEngine engine;
    bool error = false;
    // Covers both a line with no program field and one whose program is empty; each must throw a
    // _com_error carrying E_FAIL, and ADD_FAILURE fires if the call returns instead.
    for (const Fields& fields : {Fields{}, Fields{{L"program", L""}}})
    {
        try
        {
            BuildCommandLine(engine, MakeLine(fields), L"", L"", error, false);
            ADD_FAILURE() << "no error raised";
        }
        catch (const _com_error& raised)
        {
            EXPECT_EQ(raised.Error(), E_FAIL);
        }
    }
}

struct ArgumentCase
{
    // Stored as arg1 on the line handed to AddArgument.
    const wchar_t* value;
    // Text already built; when it is non-empty, a space separates it from the value, so x and c
    // give x c.
    const wchar_t* before;
    bool forceQuotes;
    // When this and forceQuotes are both set, this one wins and ab stays bare.
    bool forceNoQuotes;
    const wchar_t* after;
};

void PrintTo(const ArgumentCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.value)) << (c.forceQuotes ? " force-quotes" : "")
        << (c.forceNoQuotes ? " force-no-quotes" : "");
}

class AddArgumentTest : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(AddArgumentTest, QuotesWhenForcedOrSpaced)
{
    const ArgumentCase& c = GetParam();
    std::wstring text = c.before;
    AddArgument(MakeLine({{L"arg1", c.value}}), L"arg1", text, c.forceQuotes, c.forceNoQuotes);
    EXPECT_EQ(text, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddArgumentTest,
    testing::Values(
        ArgumentCase{L"ab", L"", false, false, L"ab"}, ArgumentCase{L"a b", L"", false, false, L"\"a b\""},
        ArgumentCase{L"ab", L"", true, false, L"\"ab\""}, ArgumentCase{L"a b", L"", false, true, L"a b"},
        ArgumentCase{L"ab", L"", true, true, L"ab"}, ArgumentCase{L"a\tb", L"", false, false, L"a\tb"},
        ArgumentCase{L"", L"", true, false, L"\"\""}, ArgumentCase{L"c", L"x", false, false, L"x c"},
        ArgumentCase{L"C:\\App Dir\\", L"", false, false, L"\"C:\\App Dir\\\\\""},
        ArgumentCase{L"a\\\\", L"", true, false, L"\"a\\\\\\\\\""},
        ArgumentCase{L"a\\", L"", false, false, L"a\\"},
        ArgumentCase{L"a\\b c", L"", false, false, L"\"a\\b c\""},
        ArgumentCase{L"\\", L"", true, false, L"\"\\\\\""}));

// What a program that splits its command line the usual way (CommandLineToArgvW, the C runtime) receives:
// each value whole, also one that ends in backslashes.
TEST(AddArgument, QuotedValuesReachTheProgramAsTheyAre)
{
    // arg3 is a plain field, yet its value holds a space, so it is quoted anyway and its trailing
    // backslash pair must be doubled.
    const ScriptLine line = MakeLine({{L"arg-quoted1", L"C:\\Program Files\\App\\"},
                                      {L"arg-quoted2", L"next"},
                                      {L"arg3", L"a b\\\\"},
                                      {L"arg-quoted4", L"plain\\"}});
    std::wstring text = L"tool.exe";
    for (const wchar_t* name : {L"arg-quoted1", L"arg-quoted2", L"arg3", L"arg-quoted4"})
        AddArgument(line, name, text, std::wstring(name).starts_with(L"arg-quoted"), false);

    int count = 0;
    // Splits the line as a receiving program would; entry 0 is tool.exe, so received starts from
    // entry 1.
    wchar_t** arguments = CommandLineToArgvW(text.c_str(), &count);
    ASSERT_NE(arguments, nullptr);
    const std::vector<std::wstring> received(arguments + 1, arguments + count);
    // CommandLineToArgvW allocates the array with LocalAlloc, so it must be released with
    // LocalFree.
    LocalFree(arguments);
    EXPECT_EQ(received,
              (std::vector<std::wstring>{L"C:\\Program Files\\App\\", L"next", L"a b\\\\", L"plain\\"}))
        << testing::PrintToString(text);
}
} // namespace
