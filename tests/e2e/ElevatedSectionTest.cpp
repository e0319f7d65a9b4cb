// Elevated sections run in a second process: the parent saves its journal, starts its copy through
// "runas" with the elevated switch, waits, and folds the copy's exit code into its own run. Wine starts
// the copy at once (no prompt), so both processes are real and both journals are checked.
#include "ElevatedCopyArguments.h"
#include "ProgramStubChecks.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

class ElevatedSection : public testing::Test
{
  protected:
    ElevatedSection()
        : sandbox(L"ElevatedSection"), stub(e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe"))
    {
    }

    static std::vector<std::wstring> ParentJournal()
    {
        return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{L"(no journal)"});
    }
    static std::vector<std::wstring> CopyJournal(int sequence)
    {
        return e2e::ReadScript(
                   e2e::JournalPath(L"Pavex4DiscScriptSpawned" + std::to_wstring(sequence) + L".tvxdat"))
            .value_or(Lines{L"(no journal)"});
    }
    // The stub's arguments as recorded, without the program path.
    std::vector<std::wstring> StubArguments() const
    {
        std::vector<std::wstring> arguments;
        for (const std::wstring& start : e2e::StubStarts(stub))
            arguments.push_back(start.substr(start.find(L' ') + 1));
        return arguments;
    }

    e2e::Sandbox sandbox;
    std::wstring stub;
};

TEST_F(ElevatedSection, EachSectionRunsInItsOwnCopyAndTheParentClosesIt)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"#before", L"requires-elevation", L"execute|arg1=first|program=Stub.exe|wait=yes",
                         L"#inside", L"execute|arg1=second|program=Stub.exe|wait=yes", L"end-elevation",
                         L"execute|arg1=between|program=Stub.exe|wait=yes", L"requires-elevation",
                         L"execute|arg1=third|program=Stub.exe|wait=yes", L"end-elevation"});

    const e2e::RunResult result = sandbox.Run();

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(StubArguments(), (Lines{L"first", L"second", L"between", L"third"})); // each ran once
    EXPECT_EQ(ParentJournal(), (Lines{L"#before|result=success", L"requires-elevation|result=success",
                                      L"execute|arg1=first|program=Stub.exe|result=success|wait=yes",
                                      L"#inside|result=success",
                                      L"execute|arg1=second|program=Stub.exe|result=success|wait=yes",
                                      L"end-elevation|result=success",
                                      L"execute|arg1=between|program=Stub.exe|result=success|wait=yes",
                                      L"requires-elevation|result=success",
                                      L"execute|arg1=third|program=Stub.exe|result=success|wait=yes",
                                      L"end-elevation|result=success"}));
    // The first copy ran the first section and ended at its end-elevation, leaving the rest alone.
    EXPECT_EQ(
        CopyJournal(1),
        (Lines{L"#before|result=success", L"requires-elevation",
               L"execute|arg1=first|program=Stub.exe|result=success|wait=yes", L"#inside|result=success",
               L"execute|arg1=second|program=Stub.exe|result=success|wait=yes", L"end-elevation",
               L"execute|arg1=between|program=Stub.exe|wait=yes", L"requires-elevation",
               L"execute|arg1=third|program=Stub.exe|wait=yes", L"end-elevation"}));
    EXPECT_EQ(CopyJournal(2).at(8), L"execute|arg1=third|program=Stub.exe|result=success|wait=yes");
    EXPECT_EQ(e2e::JournalFiles(), (Lines{L"Pavex4DiscScript.tvxdat", L"Pavex4DiscScriptSpawned1.tvxdat",
                                          L"Pavex4DiscScriptSpawned2.tvxdat"}));

    EXPECT_TRUE(e2e::LogHas(sandbox, L"Launching with ShellExecuteEx '" + sandbox.ExePath() +
                                         L"', command line '/elevated \"" + e2e::DiscScriptJournalPath() +
                                         L"\" 1 "));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"\" 2 "));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Running elevated.")); // the copy logs into the same file
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Elevated process returned exit code 0 (success)."), 2u);
    EXPECT_TRUE(e2e::LogHas(sandbox,
                            L"Clearing the elevation required flag and closing the requires-elevation "
                            L"command (line 2)."));
}

// The copy's exit code as the parent sees it: the stub ends the copy with a chosen code, as a crash or a
// kill would. 3 and 4 close the section and raise the reboot flag; 1 and 2 end the run and leave the
// section open for the next run; any other code counts as 2.
struct CopyCodeCase
{
    const char* name;
    const wchar_t* copyCode;
    DWORD parentCode;
    bool sectionClosed;
    const wchar_t* logged;
};

void PrintTo(const CopyCodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElevatedCopyCode : public ElevatedSection, public testing::WithParamInterface<CopyCodeCase>
{
};

TEST_P(ElevatedCopyCode, DecidesTheParentsRun)
{
    const CopyCodeCase& c = GetParam();
    sandbox.SetProductKeyPresent();
    // The copy waits for the stub, which ends it.
    const std::wstring execute =
        L"execute|arg1=kill-parent:" + std::wstring(c.copyCode) + L"|program=Stub.exe";
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"requires-elevation", execute + L"|wait=yes", L"end-elevation", L"#after"});

    const e2e::RunResult result = sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, c.parentCode));
    EXPECT_TRUE(e2e::LogHas(sandbox, c.logged));
    const Lines closed{L"requires-elevation|result=success", execute + L"|result=success|wait=yes",
                       L"end-elevation|result=success", L"#after|result=success"};
    const Lines open{L"requires-elevation", execute + L"|wait=yes", L"end-elevation", L"#after"};
    EXPECT_EQ(ParentJournal(), c.sectionClosed ? closed : open);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ElevatedCopyCode,
    testing::Values(
        CopyCodeCase{"Success", L"0", 0, true, L"Elevated process returned exit code 0 (success)."},
        CopyCodeCase{"Retry", L"1", 1, false, L"Elevated process returned exit code 1 (retry)."},
        CopyCodeCase{"Fail", L"2", 2, false, L"Elevated process returned exit code 2 (fail), aborting."},
        CopyCodeCase{"Reboot", L"3", 3, true, L"flagging for reboot required when convenient."},
        CopyCodeCase{"RebootNow", L"4", 4, true, L"flagging for reboot required as soon as possible."},
        CopyCodeCase{"Crash", L"3221225477", 2, false,
                     L"Elevated process returned exit code 0xC0000005, aborting."}),
    [](const testing::TestParamInfo<CopyCodeCase>& info) { return std::string(info.param.name); });

// A copy's "reboot" never lowers a pending "reboot now" of the parent.
TEST_F(ElevatedSection, ACopysRebootCodeAddsToThePendingRebootOfTheParent)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(
        e2e::kDiscScript,
        {L"execute|arg1=exit:7|program=Stub.exe|reboot-now-on-exit-code=7", L"requires-elevation",
         L"execute|arg1=exit:3010|program=Stub.exe|reboot-on-exit-code=3010", L"end-elevation"});
    const e2e::RunResult result = sandbox.Run();
    EXPECT_TRUE(e2e::EndedWith(result, 4));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Elevated process returned exit code 3 (reboot)"));
    EXPECT_EQ(ParentJournal().back(), L"end-elevation|result=success");
}

// A copy that ends with "reboot now" after an execute: the parent marks the section only up to the next
// reboot line and runs that line itself, which restarts Windows at once; the lines after it stay open
// for the run after the restart.
TEST_F(ElevatedSection, ACopysRestartAtOnceStopsTheParentAtTheSectionsRebootLine)
{
    // The restart is recorded by the test build's seam, never made.
    sandbox.UseProgram(e2e::Program::WithSeams);
    sandbox.SetProductKeyPresent();
    const std::wstring execute = L"execute|arg1=kill-parent:4|program=Stub.exe|wait=yes";
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"requires-elevation", execute, L"reboot", L"#after-restart", L"end-elevation"});
    e2e::RunOptions options;
    options.environment = {{L"PAVEX_SEAM_REBOOT_LOG", sandbox.Folder() + L"reboot.txt"}};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 4));
    EXPECT_EQ(ParentJournal(), (Lines{L"requires-elevation",
                                      L"execute|arg1=kill-parent:4|program=Stub.exe|result=success|wait=yes",
                                      L"reboot|result=success", L"#after-restart", L"end-elevation"}));
    EXPECT_TRUE(e2e::ReadFileBytes(sandbox.Folder() + L"reboot.txt").has_value()); // restarted
}

// A section that runs to the end of the script has no end-elevation to close it: the hand-over marks
// its requires-elevation line with the rest.
TEST_F(ElevatedSection, ASectionWithoutItsEndIsClosedFromItsFirstLine)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"#before", L"requires-elevation", L"execute|program=Stub.exe|wait=yes", L"#last"});
    const e2e::RunResult result = sandbox.Run();

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(ParentJournal(),
              (Lines{L"#before|result=success", L"requires-elevation|result=success",
                     L"execute|program=Stub.exe|result=success|wait=yes", L"#last|result=success"}));
}

// The copy gets the parent's quiet and background switches after its place arguments: a quiet first run
// shows no language question, neither in the parent nor in the copy.
struct QuietCase
{
    const char* name;
    const wchar_t* switches;
    bool productKey;
};

void PrintTo(const QuietCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElevatedCopySwitches : public ElevatedSection, public testing::WithParamInterface<QuietCase>
{
};

TEST_P(ElevatedCopySwitches, TheCopyRunsAsQuietlyAsItsParent)
{
    const QuietCase& c = GetParam();
    if (c.productKey)
        sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"requires-elevation", L"execute|program=Stub.exe|wait=yes", L"end-elevation"});
    e2e::RunOptions options;
    options.arguments = c.switches;
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(result.dialogs.empty()) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"\" 1 "));
    EXPECT_TRUE(e2e::LogHas(sandbox, std::wstring(L" ") + c.switches + L" /journal-sha256:"));
    EXPECT_EQ(ParentJournal().front(), L"requires-elevation|result=success");
}

INSTANTIATE_TEST_SUITE_P(Switches, ElevatedCopySwitches,
                         testing::Values(QuietCase{"Quiet", L"/quiet", false},
                                         QuietCase{"Background", L"/background", true},
                                         QuietCase{"QuietBackground", L"/quiet /background", false}),
                         [](const testing::TestParamInfo<QuietCase>& info)
                         { return std::string(info.param.name); });

// A copy whose user cancels the language question has done nothing: it ends with "fail", not with a
// "success" that would close its parent's section.
TEST_F(ElevatedSection, ACopyWhoseLanguageQuestionIsCancelledFails)
{
    const std::wstring parentJournal = e2e::JournalPath(L"Parent.tvxdat");
    e2e::WriteScriptFile(parentJournal, {L"requires-elevation", L"#inside", L"end-elevation"});
    ui::Response cancel;
    cancel.matches = [](const ui::DialogInfo& dialog) { return !dialog.comboItems.empty(); };
    cancel.buttonId = IDCANCEL;
    e2e::RunOptions options;
    options.arguments = e2e::ElevatedCopyArguments(parentJournal, L"1", L"0");
    options.responses = {cancel};
    const e2e::RunResult result = sandbox.Run(options);
    EXPECT_TRUE(e2e::EndedWith(result, 2));
    EXPECT_EQ(result.dialogs.size(), 1u);
}

// Wine never shows the elevation prompt; the seam of the program's test build fails the start as a
// cancelled prompt does.
TEST_F(ElevatedSection, ACancelledElevationPromptShowsTheSectionsMessageAndFails)
{
    sandbox.UseProgram(e2e::Program::WithSeams);
    sandbox.SetProductKeyPresent();
    const Lines script{
        L"requires-elevation|icon=warning|message=Setup needs administrator rights.|title=Rights",
        L"execute|program=Stub.exe|wait=yes", L"end-elevation", L"#after"};
    sandbox.WriteScript(e2e::kDiscScript, script);
    e2e::RunOptions options;
    options.environment = {{L"PAVEX_SEAM_ELEVATION_CANCELLED", L"1"}};
    options.responses = {ui::PressOn(L"Setup needs administrator rights.", IDOK)};

    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 2));
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].caption, L"Rights");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Elevation was canceled by the user, aborting."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"ShellExecuteEx failed to return a process handle."));
    EXPECT_EQ(ParentJournal(), script); // the section stays open for the next run
    EXPECT_TRUE(e2e::StubStarts(stub).empty());
}

TEST_F(ElevatedSection, ABackgroundRunThatMayNotElevateEndsWithRetry)
{
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"abort|if-background=yes", L"requires-elevation",
                                           L"execute|program=Stub.exe|wait=yes", L"end-elevation"});
    e2e::RunOptions options;
    options.arguments = L"/background";
    const e2e::RunResult result = sandbox.Run(options);
    EXPECT_TRUE(e2e::EndedWith(result, 1));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Elevation required during a background installation, aborting with "
                                     L"'retry' exit code (1)."));
    EXPECT_EQ(e2e::JournalFiles(), Lines{L"Pavex4DiscScript.tvxdat"}); // no copy was started
    EXPECT_TRUE(e2e::StubStarts(stub).empty());
}

// The switch decides which instance hands sections over, not the token. A parent without administrator
// rights logs no mismatch; its copy (Wine never elevates) logs that it is not elevated. `if-elevated`
// follows the token.
struct TokenCase
{
    const char* name;
    bool unelevated;
    const wchar_t* ranOutside;
};

void PrintTo(const TokenCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElevatedSectionToken : public ElevatedSection, public testing::WithParamInterface<TokenCase>
{
};

TEST_P(ElevatedSectionToken, DecidesIfElevatedAndTheConsistencyWarnings)
{
    const TokenCase& c = GetParam();
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript,
                        {L"execute|arg1=yes|if-elevated=yes|program=Stub.exe|wait=yes",
                         L"execute|arg1=no|if-elevated=no|program=Stub.exe|wait=yes", L"requires-elevation",
                         L"execute|arg1=copy|program=Stub.exe|wait=yes", L"end-elevation"});
    const e2e::RunResult result =
        c.unelevated
            ? e2e::RunProgram(L"\"" + e2e::RunUnelevatedExePath() + L"\" \"" + sandbox.ExePath() + L"\"", {})
            : sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(StubArguments(), (Lines{c.ranOutside, L"copy"}));
    const std::string log = sandbox.ReadLog();
    const size_t parentMismatch = e2e::Occurrences(
        log, L"The 'elevated' command line parameter was not specified but the process is elevated.");
    const size_t copyMismatch = e2e::Occurrences(
        log, L"The 'elevated' command line parameter was specified but the process is not elevated.");
    EXPECT_EQ(parentMismatch, c.unelevated ? 0u : 1u);
    EXPECT_EQ(copyMismatch, c.unelevated ? 1u : 0u);
    EXPECT_EQ(e2e::Occurrences(log, L"process is not elevated, skipping."), c.unelevated ? 1u : 0u);
    EXPECT_EQ(e2e::Occurrences(log, L"process is elevated, skipping."), c.unelevated ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ElevatedSectionToken,
                         testing::Values(TokenCase{"Administrator", false, L"yes"},
                                         TokenCase{"RestrictedToken", true, L"no"}),
                         [](const testing::TestParamInfo<TokenCase>& info)
                         { return std::string(info.param.name); });
} // namespace
