/*
 * Runs scripts through ProcessorFixture and checks how each line is stored. Comments and unhandled
 * commands get result=success, a line with no command part gets failure, lines already marked
 * success or failure are only re-serialized, and any other result runs again. Conditionals open
 * blocks that are either entered or skipped: a skipped block counts nested conditionals down to
 * its end-if, and an end-if outside a skip marks the nearest conditional without success. Later
 * fixtures replace rows through m_seams.commands to read the journal mid-run, fake the LTS script
 * download and raise errors. Seeded random scripts are compared against ModelRun.
 */
#include "support/ProcessorFixture.h"

#include "commands/CheckIfLtsVersion.h"
#include "commands/CommandTable.h"
#include "commands/Conditionals.h"
#include "engine/CommandDispatch.h"
#include "engine/Keywords.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptLine.h"
#include "platform/Sha256.h"
#include "reporting/Errors.h"

#include <comdef.h>

#include <cwctype>
#include <random>
#include <stdexcept>

using namespace std::string_literals;

namespace
{
using Processor = ProcessorFixture;

TEST_F(Processor, UnhandledCommandIsWrittenBackSortedWithSuccess)
{
    EXPECT_EQ(Run({L"x|b=2|a=1"}), 0);
    EXPECT_EQ(Result(), Lines{L"x|a=1|b=2|result=success"});
    // The saved journal must match the processed lines byte for byte.
    EXPECT_EQ(Journal(), JournalBytes(Result()));
}

struct LineCase
{
    const wchar_t* line;
    const wchar_t* processed;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.line));
}

class ProcessedLine : public ProcessorFixture, public testing::WithParamInterface<LineCase>
{
};

TEST_P(ProcessedLine, IsStoredAs)
{
    Run({GetParam().line});
    EXPECT_EQ(Result(), Lines{GetParam().processed});
}

// Keywords and results are matched exactly. "Save" is an unhandled command rather than save, and
// "result=Success" does not count as done, so that line runs again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessedLine,
    testing::Values(
        // An empty command keeps the preset "failure".
        LineCase{L"install|", L"|result=failure"}, LineCase{L"x=1|result=", L"result=failure|x=1"},
        LineCase{L"#a=b", L"#a=b|result=failure"},
        // Comments and unhandled commands succeed, including the keywords without behaviour.
        LineCase{L"#note", L"#note|result=success"},
        LineCase{L"# spaced note", L"# spaced note|result=success"},
        LineCase{L"sleep|seconds=5", L"sleep|result=success|seconds=5"},
        LineCase{L"if-reboot-now", L"if-reboot-now|result=success"},
        LineCase{L"Save", L"Save|result=success"},
        // Lines already done are only re-serialized.
        LineCase{L"x|result=failure", L"x|result=failure"},
        LineCase{L"x|b=1|result=success|a=2", L"x|a=2|b=1|result=success"},
        LineCase{L"#a=b|result=failure", L"#a=b|result=failure"},
        // "repeat" and other results run again.
        LineCase{L"x|result=repeat", L"x|result=success"}, LineCase{L"x|result=Success", L"x|result=success"},
        LineCase{L"save", L"save|result=success"}, LineCase{L"end-if", L"end-if|result=success"}));

TEST_F(Processor, FailedLineIsNeverRetried)
{
    Run({L"a=1", L"#b"});
    ASSERT_EQ(Result(), (Lines{L"a=1|result=failure", L"#b|result=success"}));
    // On the second pass the failed line is already marked failure, so it is kept as it is rather
    // than run again.
    RunAgain();
    EXPECT_EQ(Result(), (Lines{L"a=1|result=failure", L"#b|result=success"}));
}

TEST_F(Processor, NestedSkippedBlocksAreMarkedDoneWithoutRunning)
{
    m_engine.process.background = true; // if-not-background skips its block
    Run({L"if-not-background", L"a=1", L"if-installed|upgrade-code={X}", L"a=2", L"end-if", L"a=3", L"end-if",
         L"a=4"});
    // Counts go 1, 2, 1, 0: only the line after the second end-if runs (an empty command fails).
    EXPECT_EQ(Result(), (Lines{L"if-not-background|result=success", L"a=1|result=success",
                               L"if-installed|result=success|upgrade-code={X}", L"a=2|result=success",
                               L"end-if|result=success", L"a=3|result=success", L"end-if|result=success",
                               L"a=4|result=failure"}));
}

TEST_F(Processor, EveryConditionalInsideASkippedBlockNeedsItsEndIf)
{
    m_engine.process.background = true;
    // The six inner conditionals raise the skip count from 1 to 7 and the next six end-ifs bring
    // it back to 1, so "a=1" at index 13 is still skipped. Only the end-if at 14 closes the outer
    // block, and "a=2" runs and fails.
    Run({L"if-not-background", L"if-os-32-bit", L"if-os-64-bit", L"if-registry-check", L"if-not-installed",
         L"if-installed", L"if-not-background", L"end-if", L"end-if", L"end-if", L"end-if", L"end-if",
         L"end-if", L"a=1", L"end-if", L"a=2"});
    EXPECT_EQ(Result()[13], L"a=1|result=success");
    EXPECT_EQ(Result()[15], L"a=2|result=failure");
}

TEST_F(Processor, MissingEndIfLeavesTheRestSkipped)
{
    m_engine.process.background = true;
    // With no end-if the skip count never returns to zero, so every later line is marked success
    // without running.
    Run({L"if-not-background", L"a=1", L"a=2"});
    EXPECT_EQ(Result(),
              (Lines{L"if-not-background|result=success", L"a=1|result=success", L"a=2|result=success"}));
}

TEST_F(Processor, EnteredBlockRunsAndItsEndIfClosesTheConditional)
{
    // Outside background mode if-not-background enters its block, so "a=1" runs and fails like any
    // line with no command part.
    Run({L"if-not-background", L"a=1", L"#c", L"end-if", L"a=2"});
    EXPECT_EQ(Result(), (Lines{L"if-not-background|result=success", L"a=1|result=failure",
                               L"#c|result=success", L"end-if|result=success", L"a=2|result=failure"}));
}

TEST_F(Processor, EntryLeftOpenByAnInterruptedRunIsEnteredAgain)
{
    Run({L"if-not-background", L"#c"});
    // The entered conditional keeps no result while its block is open, so a restart enters it
    // again.
    EXPECT_EQ(Result(), (Lines{L"if-not-background", L"#c|result=success"}));
    m_engine.scriptLines.push_back(L"end-if");
    RunAgain();
    // The appended end-if marks the still-open conditional success.
    EXPECT_EQ(Result(),
              (Lines{L"if-not-background|result=success", L"#c|result=success", L"end-if|result=success"}));
}

TEST_F(Processor, EndIfsCloseNestedEnteredBlocksInnermostFirst)
{
    Run({L"if-not-background|n=1", L"if-not-background|n=2", L"end-if", L"#between", L"end-if"});
    EXPECT_EQ(Result(),
              (Lines{L"if-not-background|n=1|result=success", L"if-not-background|n=2|result=success",
                     L"end-if|result=success", L"#between|result=success", L"end-if|result=success"}));
}

TEST_F(Processor, EndIfClosesTheInnerBlockFirst)
{
    Run({L"if-not-background|n=1", L"if-not-background|n=2", L"end-if"});
    // The single end-if closes the inner n=2 conditional, which leaves n=1 without a result.
    EXPECT_EQ(Result(), (Lines{L"if-not-background|n=1", L"if-not-background|n=2|result=success",
                               L"end-if|result=success"}));
}

TEST_F(Processor, EndIfWithoutAnOpenBlockChangesNoOtherLine)
{
    m_engine.process.background = true;
    // The first end-if ends the skipped block. The second finds no conditional without success, so
    // it only marks itself.
    Run({L"#a", L"if-not-background", L"end-if", L"end-if", L"a=1"});
    EXPECT_EQ(Result(), (Lines{L"#a|result=success", L"if-not-background|result=success",
                               L"end-if|result=success", L"end-if|result=success", L"a=1|result=failure"}));
}

// A conditional line that a journal marks "failure" is skipped, yet still the nearest open one.
TEST_F(Processor, EndIfClosesAConditionalMarkedFailure)
{
    // The walk back accepts any result other than success, so the failure mark is overwritten.
    Run({L"if-not-background|result=failure", L"end-if"});
    EXPECT_EQ(Result(), (Lines{L"if-not-background|result=success", L"end-if|result=success"}));
}

TEST_F(Processor, EndIfAfterAClosedBlockFindsTheEnclosingOne)
{
    // Both conditionals are closed by then, so the third end-if finds none and only marks itself.
    Run({L"if-not-background|n=1", L"if-not-background|n=2", L"end-if", L"end-if", L"end-if"});
    EXPECT_EQ(Result()[0], L"if-not-background|n=1|result=success");
    EXPECT_EQ(Result()[4], L"end-if|result=success");
}

TEST_F(Processor, ExactlyOneOfTheBitnessConditionalsEnters)
{
    Run({L"if-os-32-bit", L"a=32", L"end-if", L"if-os-64-bit", L"a=64", L"end-if"});
    const bool wow64 = IsRunningUnderWow64();
    BOOL expected = FALSE;
    ASSERT_TRUE(::IsWow64Process(::GetCurrentProcess(), &expected));
    EXPECT_EQ(wow64, expected != FALSE);
    // if-os-32-bit is expected to enter under WOW64 and if-os-64-bit otherwise. Either way both
    // openers end as success: one through its end-if, the other as the head of a skipped block.
    EXPECT_EQ(Result()[1], wow64 ? L"a=32|result=success" : L"a=32|result=failure");
    EXPECT_EQ(Result()[4], wow64 ? L"a=64|result=failure" : L"a=64|result=success");
    EXPECT_EQ(Result()[0], L"if-os-32-bit|result=success");
    EXPECT_EQ(Result()[3], L"if-os-64-bit|result=success");
}

TEST_F(Processor, IfRegistryCheckOnAMissingKeySkipsItsBlock)
{
    // The process id keeps the key name apart from any existing key, so the block is skipped.
    Run({L"if-registry-check|registry-path=HKCU\\Software\\PavexNoSuchKey-" +
             std::to_wstring(::GetCurrentProcessId()),
         L"a=1", L"end-if", L"a=2"});
    EXPECT_EQ(Result()[1], L"a=1|result=success");
    EXPECT_EQ(Result()[3], L"a=2|result=failure");
}

TEST_F(Processor, RoutedKeywordsAreExactlyTheHandledOnes)
{
    for (const wchar_t* keyword : {Commands::Abort, Commands::Alert, Commands::CheckIfLtsVersion,
                                   Commands::EndIf, Commands::IfNotBackground, Commands::IfOsIs32Bit,
                                   Commands::IfOsIs64Bit, Commands::IfRegistryCheck, Commands::Save})
        EXPECT_NE(FindCommand(CommandTable(), keyword), nullptr)
            << testing::PrintToString(std::wstring(keyword));
    // FindCommand matches exactly: upper case, a trailing space and the empty keyword find
    // nothing, and sleep and if-reboot-now have no row.
    for (const wchar_t* keyword : {Commands::Sleep, Commands::IfRebootNow, L"ABORT", L"abort ", L""})
        EXPECT_EQ(FindCommand(CommandTable(), keyword), nullptr)
            << testing::PrintToString(std::wstring(keyword));
    // A conditional row counts its skipped block, so every one must be a conditional keyword.
    for (const CommandRow& row : CommandTable())
    {
        const std::wstring keyword = row.keyword;
        // rfind from position 0 tests only whether the keyword starts with "if-".
        if (keyword.rfind(L"if-", 0) == 0)
        {
            EXPECT_TRUE(IsConditionalCommand(CommandTable(), keyword)) << testing::PrintToString(keyword);
        }
    }
}

// Captures the journal on disk at the moment a test row runs.
std::string g_journalSeen;
// The tests set these before a run. They are globals because a row's step is taken by address and
// can capture nothing.
std::wstring g_journalPath;

StepOutcome SnapshotStep(ScriptRun&, ScriptLine& line)
{
    g_journalSeen = ReadBytes(g_journalPath);
    // Marking success lets the line end like a handled command.
    line.Set(L"result", L"success");
    return StepOutcome::Continue();
}

TEST_F(Processor, SaveWritesTheJournalAtOnce)
{
    // A copy of the real table with one extra row, so every real keyword still works.
    std::vector<CommandRow> rows(CommandTable().begin(), CommandTable().end());
    rows.push_back({L"test-snapshot", &SnapshotStep});
    m_seams.commands = rows;
    g_journalPath = m_paths.output;
    Run({L"#a", L"save|note=x", L"test-snapshot", L"#b"});
    // The snapshot shows save has already written the lines up to and including itself as done,
    // while the running row and the lines after it are still unmarked.
    EXPECT_EQ(g_journalSeen,
              JournalBytes({L"#a|result=success", L"save|note=x|result=success", L"test-snapshot", L"#b"}));
    EXPECT_EQ(Journal(), JournalBytes(Result()));
}

TEST_F(Processor, RunEndsWithTheCodeOfTheFlags)
{
    int cancels = 0;
    m_seams.cancelDownloadJobs = [&] { ++cancels; };
    EXPECT_EQ(Run({L"#a"}), 0);
    m_engine.outcome.reboot = RebootWhenConvenient;
    // The exit code follows the flags: 0 plain, 3 for a convenient reboot, 4 for reboot now. Abort
    // is set while reboot is still RebootNow and gives 2, so abort wins, and only that run cancels
    // the download jobs.
    EXPECT_EQ(Run({L"#a"}), 3);
    m_engine.outcome.reboot = RebootNow;
    EXPECT_EQ(Run({L"#a"}), 4);
    EXPECT_EQ(cancels, 0);
    m_engine.outcome.abort = true;
    EXPECT_EQ(Run({L"#a"}), 2);
    EXPECT_EQ(cancels, 1);
}

TEST_F(Processor, EmptyScriptStillWritesTheJournal)
{
    // Even with no lines the journal is saved, holding exactly what JournalBytes gives for an
    // empty list.
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(Journal(), JournalBytes({}));
}

// check-if-lts-version: the real version test (Windows 10 here, so "99" needs the other script), with
// the script download replaced by a test row that writes the "downloaded" file itself.

class LtsScript : public ProcessorFixture
{
  protected:
    // Starts from a copy of the real table and points only the check-if-lts-version row at
    // TestStep.
    LtsScript() : m_rows(CommandTable().begin(), CommandTable().end())
    {
        for (CommandRow& row : m_rows)
        {
            if (std::wstring(row.keyword) == Commands::CheckIfLtsVersion)
                row.step = &TestStep;
        }
        m_seams.commands = m_rows;
        // TestStep is static and cannot reach the fixture, so the fixture registers itself here,
        // and the destructor clears the pointer.
        s_current = this;
        // The fake download records the URL and points input and output at lts.tvxdat. It writes
        // m_downloaded there only when m_downloadResult is ExitSuccess.
        m_download = [this](const std::wstring& url, ScriptPaths& paths)
        {
            m_urls.push_back(url);
            // With rootUri set, the reload puts a "self" line first.
            m_engine.variables.rootUri = L"https://x.test/";
            paths.input = paths.output = m_folder.File(L"lts.tvxdat");
            if (m_downloadResult == ExitSuccess)
                WriteBytes(paths.input, JournalBytes(m_downloaded));
            return m_downloadResult;
        };
    }
    ~LtsScript() override { s_current = nullptr; }

    static StepOutcome TestStep(ScriptRun& run, ScriptLine& line)
    {
        // Reads m_download at call time, so a test may replace it before Run.
        return CheckIfLtsVersion(run, line, s_current->m_download);
    }

    static inline LtsScript* s_current = nullptr;
    std::vector<CommandRow> m_rows;
    ScriptDownload m_download;
    Lines m_downloaded = {L"#lts-first", L"if-not-background", L"end-if", L"a=1"};
    ExitCode m_downloadResult = ExitSuccess;
    std::vector<std::wstring> m_urls;
};

struct MissingLtsCase
{
    const wchar_t* line;
};

void PrintTo(const MissingLtsCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.line));
}

class LtsParametersMissing : public LtsScript, public testing::WithParamInterface<MissingLtsCase>
{
};

TEST_P(LtsParametersMissing, ReturnsZeroAtOnceWithoutWritingTheJournal)
{
    const Lines lines = {L"#before", GetParam().line, L"#after"};
    // A check that lacks either the version or the URL ends the run at once with 0, before any
    // save, and leaves "#after" unprocessed.
    EXPECT_EQ(Run(lines), 0);
    EXPECT_TRUE(m_urls.empty());
    EXPECT_FALSE(FileExists(m_paths.output));
    EXPECT_EQ(Result()[2], L"#after"); // not processed
}

INSTANTIATE_TEST_SUITE_P(Cases, LtsParametersMissing,
                         testing::Values(MissingLtsCase{L"check-if-lts-version|version=99"},
                                         MissingLtsCase{
                                             L"check-if-lts-version|lts-script-url=https://x.test/l.tvxdat"},
                                         MissingLtsCase{L"check-if-lts-version"}));

TEST_F(LtsScript, CheckThatKeepsTheScriptGoesOn)
{
    // With both present but empty, the line succeeds, nothing is downloaded and the script goes
    // on.
    EXPECT_EQ(Run({L"check-if-lts-version|lts-script-url=|version=", L"#after"}), 0);
    EXPECT_TRUE(m_urls.empty());
    EXPECT_EQ(Result(), (Lines{L"check-if-lts-version|lts-script-url=|result=success|version=",
                               L"#after|result=success"}));
}

TEST_F(LtsScript, ReplacesTheScriptAndGoesOnAfterTheSelfLine)
{
    // The original input is written so the test can show it is not what ends up loaded.
    WriteBytes(m_paths.input, JournalBytes({L"#original"}));
    EXPECT_EQ(Run({L"#before", L"check-if-lts-version|version=99|lts-script-url=https://x.test/lts.tvxdat",
                   L"#not-run"}),
              0);
    EXPECT_EQ(m_urls, Lines{L"https://x.test/lts.tvxdat"});
    // The downloaded lines replace the script behind a "self" line. Processing resumes after
    // "self", which keeps no result, and "#not-run" is gone.
    const Lines expected = {L"self", L"#lts-first|result=success", L"if-not-background|result=success",
                            L"end-if|result=success", L"a=1|result=failure"};
    EXPECT_EQ(Result(), expected);
    EXPECT_EQ(m_paths.output, m_folder.File(L"lts.tvxdat"));
    EXPECT_EQ(Journal(), JournalBytes(expected)); // the downloaded file is its own journal
    // Input and output are the same file, so the downloaded script is overwritten by its own
    // journal.
    EXPECT_EQ(ReadBytes(m_paths.input), JournalBytes(expected));
}

TEST_F(LtsScript, FailedDownloadEndsTheRunWithFailAndKeepsTheLineForNextTime)
{
    int cancels = 0;
    m_seams.cancelDownloadJobs = [&] { ++cancels; };
    m_downloadResult = ExitFail;
    const std::wstring check = L"check-if-lts-version|lts-script-url=u|version=99";
    // A failed download makes the run return 2 and cancel the download jobs once. The check line
    // keeps no result, so a later run tries it again, and "#after" is left untouched.
    EXPECT_EQ(Run({L"#before", check, L"#after"}), 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Result(), (Lines{L"#before|result=success", check, L"#after"}));
    EXPECT_EQ(Journal(), JournalBytes(Result()));
}

TEST_F(LtsScript, DownloadedScriptThatCannotBeLoadedEndsTheRunWithFail)
{
    // Reports success but writes nothing, so loading the new script fails.
    m_download = [this](const std::wstring&, ScriptPaths& paths)
    {
        paths.input = paths.output = m_folder.File(L"never-written.tvxdat");
        return ExitSuccess;
    };
    EXPECT_EQ(Run({L"check-if-lts-version|lts-script-url=u|version=99", L"#after"}), 2);
}

// A pinned LTS script is loaded only with the pinned bytes (the digest in either case); other bytes are a
// failed download, and a pin that is no digest fails before anything is downloaded.
struct LtsPinCase
{
    const char* name;
    bool rightDigest;
    const wchar_t* otherPin; // used when not the right digest
    int exitCode;
    size_t downloads;
};

void PrintTo(const LtsPinCase& c, std::ostream* os)
{
    *os << c.name;
}

class LtsPin : public LtsScript, public testing::WithParamInterface<LtsPinCase>
{
  protected:
    std::wstring RightDigestUpperCase() const
    {
        const std::string bytes = JournalBytes(m_downloaded);
        // towupper turns the hex letters of Sha256Text into upper case.
        std::wstring text = Sha256Text(Sha256OfBytes(bytes.data(), bytes.size()).value());
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(std::towupper(c));
        return text;
    }
};

TEST_P(LtsPin, LoadsOnlyThePinnedScript)
{
    const std::wstring pin = GetParam().rightDigest ? RightDigestUpperCase() : GetParam().otherPin;
    const std::wstring check =
        L"check-if-lts-version|lts-script-sha256=" + pin + L"|lts-script-url=u|version=99";
    EXPECT_EQ(Run({L"#before", check, L"#after"}), GetParam().exitCode);
    EXPECT_EQ(m_urls.size(), GetParam().downloads);
    if (GetParam().exitCode == 0)
    {
        EXPECT_EQ(Result().at(1), L"#lts-first|result=success");
    }
    else
    {
        EXPECT_EQ(Result(), (Lines{L"#before|result=success", check, L"#after"}));
    }
}

// WrongDigest is a well-formed 64-digit pin that differs from the script's digest, so the download
// happens and its bytes are refused. NotADigest is too short, so the check fails before any
// download. The name generator turns each case's name field into the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LtsPin,
    testing::Values(LtsPinCase{"RightDigest", true, L"", 0, 1},
                    LtsPinCase{"WrongDigest", false,
                               L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", 2, 1},
                    LtsPinCase{"NotADigest", false, L"e3b0c442", 2, 0}),
    [](const testing::TestParamInfo<LtsPinCase>& info) { return info.param.name; });

// Without a download client (no product run) the other script cannot be had: the run fails.
TEST_F(Processor, LtsScriptWithoutADownloadClientFails)
{
    EXPECT_EQ(Run({L"check-if-lts-version|lts-script-url=u|version=99", L"#after"}), 2);
}

// An error raised by a command propagates after the lines finished so far are saved.

StepOutcome RaisingStep(ScriptRun&, ScriptLine&)
{
    // The test expects this to raise a _com_error carrying E_ACCESSDENIED, so the return is not
    // reached.
    CHECK_HRESULT(E_ACCESSDENIED);
    return StepOutcome::Continue();
}

StepOutcome ThrowingStep(ScriptRun&, ScriptLine& line)
{
    line.Set(L"result", L"success"); // never stored: the line keeps its text
    throw std::runtime_error("boom");
}

class RaisingCommand : public ProcessorFixture
{
  protected:
    RaisingCommand() : m_rows(CommandTable().begin(), CommandTable().end())
    {
        // Appended to a copy of the real table, so the script's other lines still run.
        m_rows.push_back({L"test-raise", &RaisingStep});
        m_rows.push_back({L"test-throw", &ThrowingStep});
        m_seams.commands = m_rows;
    }

    std::vector<CommandRow> m_rows;
};

TEST_F(RaisingCommand, SavesTheFinishedLinesAndPropagatesTheError)
{
    try
    {
        Run({L"#a", L"x|b=1", L"test-raise|p=1", L"#after"});
        FAIL() << "nothing raised";
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(error.Error(), E_ACCESSDENIED);
    }
    // Lines before the raising one are saved as done; the raising line and "#after" keep their
    // text.
    EXPECT_EQ(Journal(),
              JournalBytes({L"#a|result=success", L"x|b=1|result=success", L"test-raise|p=1", L"#after"}));
}

TEST_F(RaisingCommand, AnyExceptionSavesTheJournal)
{
    EXPECT_THROW(Run({L"#a", L"test-throw", L"#after"}), std::runtime_error);
    EXPECT_EQ(Journal(), JournalBytes({L"#a|result=success", L"test-throw", L"#after"}));
}

TEST_F(RaisingCommand, TheOriginalErrorWinsWhenTheJournalCannotBeSaved)
{
    // The save that follows the error fails too, because its folder does not exist, yet the run
    // must still raise E_ACCESSDENIED rather than the save's error.
    m_paths.output = m_folder.File(L"no\\such\\folder\\out.tvxdat");
    try
    {
        Run({L"#a", L"test-raise"});
        FAIL() << "nothing raised";
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(error.Error(), E_ACCESSDENIED);
    }
}

TEST_F(RaisingCommand, TheFailingLineRunsAgainNextTime)
{
    EXPECT_THROW(Run({L"#a", L"test-throw|n=1"}), std::runtime_error);
    SetupEngine restarted;
    // Loading the saved journal, as a restart would, shows the throwing line without a result, so
    // it runs again.
    ASSERT_TRUE(LoadScriptFile(restarted, m_paths.output, m_paths.output));
    EXPECT_EQ(restarted.scriptLines, (Lines{L"#a|result=success", L"test-throw|n=1"}));
}

// The conditional bookkeeping against a literal model of the block rules: every end-if walks back over
// the stored lines to the nearest conditional without "success".
Lines ModelRun(Lines lines, bool background)
{
    // pending counts the open skipped blocks. Only if-not-background and if-installed need
    // modelling, since they are the only conditionals in the random vocabulary.
    int pending = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        ScriptLine line(lines[i]);
        const std::wstring command = line.Command();
        const std::wstring result = line.Get(L"result");
        // Only success and failure count as done; any other result, repeat included, is processed
        // again.
        if (result != L"success" && result != L"failure")
        {
            const bool conditional = IsConditionalCommand(CommandTable(), command);
            // Lines other than conditionals start as failure, which a line with no command part
            // keeps. A conditional stays unmarked unless a later branch marks it.
            if (!conditional)
                line.Set(L"result", L"failure");
            if (pending > 0)
            {
                line.Set(L"result", L"success");
                // Inside a skipped block every line is marked done; end-if lowers the count and
                // conditionals raise it.
                pending += command == L"end-if" ? -1 : conditional ? 1 : 0;
            }
            else if (command == L"end-if")
            {
                // j runs from i - 1 down to 0, and the j-- > 0 form stops at 0 without wrapping
                // the unsigned index.
                for (size_t j = i; j-- > 0;)
                {
                    ScriptLine earlier(lines[j]);
                    if (IsConditionalCommand(CommandTable(), earlier.Command()) &&
                        earlier.Get(L"result") != L"success")
                    {
                        earlier.Set(L"result", L"success");
                        lines[j] = earlier.Serialize();
                        break;
                    }
                }
                line.Set(L"result", L"success");
            }
            else if (command == L"if-not-background" || command == L"if-installed")
            {
                // if-installed without an upgrade code or a version never enters its block.
                if (background || command == L"if-installed")
                {
                    line.Set(L"result", L"success");
                    ++pending;
                }
            }
            else if (!command.empty())
            {
                line.Set(L"result", L"success"); // comments and unhandled commands
            }
        }
        // Stored re-serialized even when already done, to match the processor's sorted output.
        lines[i] = line.Serialize();
    }
    return lines;
}

TEST_F(Processor, BlocksFollowTheModelOnRandomScripts)
{
    const wchar_t* const vocabulary[] = {
        L"if-not-background", L"if-installed", L"end-if", L"#c", L"a=1", L"x"};
    const wchar_t* const results[] = {L"", L"|result=success", L"|result=failure", L"|result=repeat"};
    std::mt19937 random(4242);
    for (int round = 0; round < 400; ++round)
    {
        // Up to 30 lines, each a vocabulary word with a result appended one time in three,
        // including "repeat" to force reprocessing.
        Lines lines(std::uniform_int_distribution<size_t>(0, 30)(random));
        for (std::wstring& line : lines)
        {
            line = vocabulary[std::uniform_int_distribution<size_t>(0, 5)(random)];
            if (random() % 3 == 0)
                line += results[std::uniform_int_distribution<size_t>(0, 3)(random)];
        }
        // Background mode decides whether if-not-background skips its block or enters it.
        m_engine.process.background = random() % 2 == 0;
        const Lines expected = ModelRun(lines, m_engine.process.background);
        Run(lines);
        ASSERT_EQ(Result(), expected) << "round " << round;
    }
}

TEST_F(Processor, HugeLineLoadsRunsAndIsSaved)
{
    // Each repetition holds "%%", "%G", "%C3%41", a lone surrogate and "=", none of which decodes.
    std::wstring huge = L"x|v=";
    while (huge.size() < 5u * 1024u * 1024u) // 10 MB of UTF-16
        huge += L"%%G%C3%41\xD800=";
    // Written without a byte order mark, followed by a second line.
    WriteBytes(m_paths.input, Utf16Bytes(huge + L"\r\n#b"));
    ASSERT_TRUE(LoadScriptFile(m_engine, m_paths.input, m_paths.output));
    EXPECT_EQ(RunAgain(), 0);
    ASSERT_EQ(Result().size(), 2u);
    EXPECT_EQ(ScriptLine(Result()[0]).Get(L"result"), L"success");
    // Escapes that decode to nothing are kept as written: the value is the text after "x|v=".
    EXPECT_EQ(ScriptLine(Result()[0]).Get(L"v"), huge.substr(4));
    EXPECT_EQ(Journal(), JournalBytes(Result()));
}

// Lines of random text: every one ends done (or as an entered conditional) and the journal reads back.
TEST_F(Processor, RandomLinesAreProcessedAndJournaled)
{
    // Letters for "if-", "end", "result", "success" and "failure" make stray conditionals and
    // result fields likely.
    static const std::wstring alphabet = L"if-end|=%#resultsucfa \r\n\t"s + L'\0' + L"\xD800\xDFFF\x00E9";
    std::mt19937 random(99);
    for (int round = 0; round < 50; ++round)
    {
        Lines lines(40);
        for (std::wstring& line : lines)
        {
            // Lines have at least one unit. CR, LF and NUL inside a line would split or break it
            // on reload, yet the reload must match Result, so the saved text has to carry them
            // escaped.
            line.resize(std::uniform_int_distribution<size_t>(1, 30)(random));
            for (wchar_t& c : line)
                c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        }
        Run(lines);
        for (const std::wstring& stored : Result())
        {
            const ScriptLine line(stored);
            const std::wstring& result = line.Get(L"result");
            // A conditional whose block is still open may keep no result.
            EXPECT_TRUE(result == L"success" || result == L"failure" ||
                        IsConditionalCommand(CommandTable(), line.Command()))
                << testing::PrintToString(stored);
        }
        SetupEngine reloaded;
        ASSERT_TRUE(LoadScriptFile(reloaded, m_paths.output, m_paths.output));
        ASSERT_EQ(reloaded.scriptLines, Result()) << "round " << round;
    }
}

// Every kind of line the processor walks past, many times over, including stray end-ifs.
TEST_F(Processor, HundredThousandLinesOfSkippedCommentAndUnhandledLines)
{
    m_engine.process.background = true; // if-not-background skips its block
    Lines lines;
    for (int i = 0; i < 10000; ++i)
    {
        // In each group of ten, if-not-background opens a skip, if-installed raises it to 2, and
        // two end-ifs close both. The third end-if finds no open conditional, and "a=2" runs and
        // fails.
        lines.insert(lines.end(), {L"#c", L"x|a=1", L"done|result=success", L"if-not-background", L"a=1",
                                   L"if-installed", L"end-if", L"end-if", L"end-if", L"a=2"});
    }
    EXPECT_EQ(Run(lines), 0);
    ASSERT_EQ(Result().size(), 100000u);
    // Checking the first and the last group shows that no miscount builds up over the 10000
    // groups.
    for (const size_t group : {size_t(0), size_t(99990)})
    {
        EXPECT_EQ(Result()[group], L"#c|result=success");
        EXPECT_EQ(Result()[group + 1], L"x|a=1|result=success");
        EXPECT_EQ(Result()[group + 4], L"a=1|result=success");
        EXPECT_EQ(Result()[group + 8], L"end-if|result=success");
        EXPECT_EQ(Result()[group + 9], L"a=2|result=failure");
    }
}
} // namespace
