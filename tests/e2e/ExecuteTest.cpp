// The execute command: the command line it builds, where it finds the program, the missing program,
// its exit-code rules and their boxes, the elevated start and the window brought to the front.
#include "ProgramStubChecks.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

// Fixture that gives each test a fresh sandbox named "Execute", marked as having the product key;
// RunScript writes the disc script and runs the program, and Journal reads back what the run wrote
// for each line.
class Execute : public testing::Test
{
  protected:
    // Marking the product key present keeps the run from taking itself for a first run, which
    // would ask for a language.
    Execute() : sandbox(L"Execute") { sandbox.SetProductKeyPresent(); }

    e2e::RunResult RunScript(const Lines& script, e2e::RunOptions options = {}) const
    {
        sandbox.WriteScript(e2e::kDiscScript, script);
        return sandbox.Run(options);
    }
    static Lines Journal()
    {
        // If there is no journal, one "(none)" line stands in for it, so each comparison fails and
        // shows that value.
        return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{L"(none)"});
    }

    e2e::Sandbox sandbox;
};

// Quoting rules, as the expected lines show: the program path is always quoted because it has a
// space; "two words" gets quotes and arg-quoted3 quotes "q"; force-no-quotes also drops the quotes
// that arg-quoted2 asked for; arg3 is dropped when arg2 is absent.
TEST_F(Execute, QuotesTheProgramPathWithASpaceAndTheArgumentsAsAsked)
{
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"My Tools\\Stub.exe");
    const e2e::RunResult result = RunScript({
        L"execute|arg-quoted3=q|arg1=plain|arg2=two words|program=My Tools\\Stub.exe|wait=yes",
        L"execute|arg-quoted2=q|arg1=two words|force-no-quotes=yes|program=My Tools\\Stub.exe|wait=yes",
        L"execute|arg1=one|arg3=three|program=My Tools\\Stub.exe|wait=yes",
    });
    ASSERT_TRUE(e2e::EndedWith(result, 0));
    const std::wstring program = L"\"" + stub + L"\"";
    EXPECT_EQ(e2e::StubStarts(stub),
              (Lines{program + L" plain \"two words\" \"q\"", program + L" two words q", program + L" one"}));
    // Each of the three lines must be journalled as a success, not just the run as a whole.
    for (const std::wstring& line : Journal())
        EXPECT_EQ(e2e::LineField(line, L"result"), L"success") << e2e::Narrow(line);
}

// A relative program path is taken from the program's folder even where the current directory holds a
// program of that path: the elevated copy inherits the current directory, often a downloads folder.
TEST_F(Execute, ARelativeProgramComesFromTheWorkingFolderNeverFromTheCurrentDirectory)
{
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // The decoy has the same relative path as the real stub, but it sits under the test's current
    // directory.
    const std::wstring decoyFolder = std::wstring(current) + L"\\ExecuteRelativeDecoy";
    const std::wstring decoy = e2e::PlaceProgramStub(decoyFolder + L"\\Stub.exe");
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"ExecuteRelativeDecoy\\Stub.exe");

    const e2e::RunResult result = RunScript({L"execute|program=ExecuteRelativeDecoy\\Stub.exe|wait=yes"});

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(e2e::StubStarts(stub).size(), 1u);
    EXPECT_TRUE(e2e::StubStarts(decoy).empty());
    // The error_code overload of remove_all keeps the cleanup from throwing if the decoy folder is
    // already gone.
    std::error_code ignored;
    std::filesystem::remove_all(decoyFolder, ignored);
}

TEST_F(Execute, AMissingProgramIsSkippedWithIfExists)
{
    // The log names the program by its full path under the sandbox folder, not by the relative
    // name in the script.
    const std::wstring missing = sandbox.Folder() + L"Missing.exe";
    // The run still ends with 0 and the next line runs, even though the execute line is journalled
    // as a failure.
    const e2e::RunResult result = RunScript({L"execute|if-exists=yes|program=Missing.exe", L"#after"});
    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(Journal(),
              (Lines{L"execute|if-exists=yes|program=Missing.exe|result=failure", L"#after|result=success"}));
    EXPECT_TRUE(e2e::LogHas(
        sandbox, L"'" + missing + L"' does not exist, 'if-exists' flag set to 'yes', skipping execution."));
}

TEST_F(Execute, AMissingProgramWithoutIfExistsAbortsTheScriptWithItsBox)
{
    const std::wstring missing = sandbox.Folder() + L"Missing.exe";
    e2e::RunOptions options;
    // The box is found by its message text, and OK is pressed on it.
    options.responses = {ui::PressOn(L"The tool is missing.", IDOK)};
    const e2e::RunResult result = RunScript(
        {L"execute|icon=error|message=The tool is missing.|program=Missing.exe|title=Tool", L"#after"},
        options);
    EXPECT_TRUE(e2e::EndedWith(result, 2)); // the abort flag ends the run with "fail" after the last line
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].caption, L"Tool");
    EXPECT_EQ(Journal(), (Lines{L"execute|icon=error|message=The tool is "
                                L"missing.|program=Missing.exe|result=failure|title=Tool",
                                L"#after|result=success"}));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"'" + missing + L"' does not exist, flagging for abort."));
}

// One exit-code scenario. rules is the parameter text placed after "execute|"; runCode is the exit
// code the whole run must end with; result is the journal's result field for the execute line.
struct ExitCodeCase
{
    const char* name;
    const wchar_t* rules;
    DWORD runCode;
    const wchar_t* box; // shown and answered, or null
    const wchar_t* result;
};

// Lets gtest print a case by its name when a test fails.
void PrintTo(const ExitCodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExecuteExitCode : public Execute, public testing::WithParamInterface<ExitCodeCase>
{
};

TEST_P(ExecuteExitCode, TheRulesRaiseTheRebootFlagOrAbortWithTheLiteralMessage)
{
    const ExitCodeCase& c = GetParam();
    e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    e2e::RunOptions options;
    if (c.box != nullptr)
        options.responses = {ui::PressOn(c.box, IDOK)};
    const e2e::RunResult result =
        RunScript({L"execute|" + std::wstring(c.rules) + L"|program=Stub.exe", L"#after"}, options);
    EXPECT_TRUE(e2e::EndedWith(result, c.runCode));
    // A box is expected only for cases with a literal message; message-id-message alone still
    // aborts with 2 but shows nothing.
    EXPECT_EQ(result.dialogs.size(), c.box != nullptr ? 1u : 0u);
    EXPECT_EQ(e2e::LineField(Journal().at(0), L"result"), c.result);
    // The line after the execute line always runs, even in the abort cases, so the abort takes
    // effect only when the script ends.
    EXPECT_EQ(Journal().at(1), L"#after|result=success");
}

// Test names come from ExitCodeCase::name, so each name must be unique and valid as a gtest name.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExecuteExitCode,
    testing::Values(
        ExitCodeCase{"RebootCodeWinsOverAbort",
                     L"arg1=exit:3010|abort-on-exit-code-not=0|reboot-on-exit-code=3010", 3, nullptr,
                     L"success"},
        ExitCodeCase{"RebootNow", L"arg1=exit:5|reboot-now-on-exit-code=5|reboot-on-exit-code=5", 4, nullptr,
                     L"success"},
        ExitCodeCase{"RebootNowWinsRebootIgnored",
                     L"arg1=exit:5|reboot-now-on-exit-code=6|reboot-on-exit-code=5", 0, nullptr, L"success"},
        ExitCodeCase{"ExpectedCode", L"arg1=exit:0|abort-on-exit-code-not=0", 0, nullptr, L"success"},
        ExitCodeCase{"OtherCodeAbortsWithBox",
                     L"abort-on-exit-code-not=0|arg1=exit:1|message=The tool "
                     L"failed.|reboot-on-exit-code=3010|title=Tool",
                     2, L"The tool failed.", L"failure"},
        ExitCodeCase{"NoLiteralMessageNoBox", L"abort-on-exit-code-not=0|arg1=exit:1|message-id-message=227",
                     2, nullptr, L"failure"}),
    [](const testing::TestParamInfo<ExitCodeCase>& info) { return std::string(info.param.name); });

// A program that cannot be started ends the run with "fail"; the line keeps its text and runs again
// next time.
TEST_F(Execute, AProgramThatCannotStartEndsTheRunAndRunsAgainNextTime)
{
    // The file has a program's name but holds text, so it cannot be started as a process.
    e2e::WriteFileBytes(sandbox.Folder() + L"NotAProgram.exe", "plain text, not a program");
    const e2e::RunResult result = RunScript({L"execute|program=NotAProgram.exe", L"#after"});
    EXPECT_TRUE(e2e::EndedWith(result, 2));
    // Neither line gets a result field, so a later run treats both as not yet done.
    EXPECT_EQ(Journal(), (Lines{L"execute|program=NotAProgram.exe", L"#after"}));
    // Only the prefix is checked, because the error value after "0x" comes from the system.
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Failed to create the process. CreateProcess set last error 0x"));
}

// elevate=yes starts the program through the shell; without a process ID the window search finds
// nothing.
TEST_F(Execute, ElevateStartsThroughTheShell)
{
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    const e2e::RunResult result = RunScript({L"execute|arg1=shell|arg2=exit:3|elevate=yes|program=Stub."
                                             L"exe|reboot-on-exit-code=3|set-z-order-top=yes"});
    EXPECT_TRUE(e2e::EndedWith(result, 3));
    EXPECT_EQ(e2e::StubStarts(stub).size(), 1u);
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"Launching with ShellExecuteEx '" + stub + L"', command line 'shell exit:3'."));
    // The log shows '-1' as the process ID, since the shell start gives none.
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Did not find window with process ID '-1'."));
}

// A cancelled prompt means the program was not started. Wine never shows the prompt: the test build of
// the program cancels it through its seam.
TEST_F(Execute, ACancelledElevationPromptStartsNothing)
{
    // Only the seam build reads the variable below.
    sandbox.UseProgram(e2e::Program::WithSeams);
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    e2e::RunOptions options;
    options.environment = {{L"PAVEX_SEAM_ELEVATION_CANCELLED", L"1"}};
    const e2e::RunResult result = RunScript({L"execute|elevate=yes|program=Stub.exe", L"#after"}, options);
    EXPECT_TRUE(e2e::EndedWith(result, 2));
    EXPECT_EQ(Journal(), (Lines{L"execute|elevate=yes|program=Stub.exe", L"#after"}));
    EXPECT_TRUE(e2e::StubStarts(stub).empty());
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Elevation was canceled by the user, aborting."));
}

TEST_F(Execute, SetZOrderTopFindsTheNewProcesssWindow)
{
    e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    const e2e::RunResult result =
        RunScript({L"execute|arg1=window:yes|arg2=sleep:3000|program=Stub.exe|set-z-order-top=yes|wait=yes"});
    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Found the process's window, moving it to the top of the z-order."));
    // Not one failed search may be logged, not just one success, before the window is found.
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Did not find window"), 0u);
}
} // namespace
