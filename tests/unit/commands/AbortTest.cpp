// `abort` deletes the program's RunOnce value: these tests own that per-user value while they run.
#include "support/ProcessorFixture.h"

#include "commands/Abort.h"
#include "commands/RunOnceRegistry.h"
#include "engine/ScriptLine.h"

namespace
{
// The per-user RunOnce value under RunOnceKeyPath that each parameterised case writes before it
// runs and deletes afterwards.
const wchar_t* const RunOnceValue = L"PavexSetup";

// Creates the key if needed and stores the data as REG_SZ; the size counts the terminating null,
// so "x" takes (1 + 1) * 2 = 4 bytes. ASSERT_EQ in a void function only returns early, leaving the
// caller to go on.
void WriteRunOnce(const std::wstring& data)
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, RunOnceKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key, RunOnceValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
}

// Checks presence only: with null buffers RegGetValueW succeeds when a string value of that name
// exists.
bool RunOnceExists()
{
    return ::RegGetValueW(HKEY_CURRENT_USER, RunOnceKeyPath, RunOnceValue, RRF_RT_REG_SZ, nullptr, nullptr,
                          nullptr) == ERROR_SUCCESS;
}

// One abort line, the engine state before it (background switch and abort flag), and every outcome
// the test compares.
struct AbortCase
{
    const wchar_t* line;
    bool backgroundSwitch;
    bool abortFlag;
    bool aborts;
    bool retry;
    bool backgroundRetry;
    bool deletesRunOnce;
};

// Lets gtest name a failing case by its line and the switches that were set.
void PrintTo(const AbortCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.line)) << (c.backgroundSwitch ? " background" : "")
        << (c.abortFlag ? " abort-flag" : "");
}

// Every case starts with the RunOnce value present, so deletesRunOnce can be observed, and
// TearDown removes it whatever the case did.
class AbortCommand : public testing::TestWithParam<AbortCase>
{
  protected:
    void SetUp() override { WriteRunOnce(L"\"C:\\PavexSetup.exe\" \"C:\\journal.tvxdat\""); }
    void TearDown() override { DeleteRegistryRunOnce(RunOnceValue); }
};

TEST_P(AbortCommand, Decides)
{
    const AbortCase& c = GetParam();
    SetupEngine engine;
    engine.process.background = c.backgroundSwitch;
    engine.outcome.abort = c.abortFlag;
    ScriptLine line(c.line);
    // Starts retry at the opposite of the expected value, so a handler that leaves it untouched
    // fails the next check.
    bool retry = !c.retry; // the handler must set it either way
    EXPECT_EQ(RunCommandAbort(engine, line, retry), c.aborts);
    EXPECT_EQ(retry, c.retry);
    EXPECT_EQ(engine.process.backgroundRetry, c.backgroundRetry);
    EXPECT_EQ(engine.outcome.abort, c.abortFlag); // never set by abort itself
    // The value is still there afterwards exactly when the case does not expect it to be deleted.
    EXPECT_EQ(RunOnceExists(), !c.deletesRunOnce);
    // Every case, whether it aborts or not, records success on its line.
    EXPECT_EQ(line.Get(L"result"), L"success");
}

// The process ID makes a key name no test creates, e.g. PavexNoSuchKey-1234 for process 1234, so
// the check finds it missing.
const std::wstring MissingKeyCheck =
    L"abort|if-registry-check=yes|registry-path=HKCU\\Software\\PavexNoSuchKey-" +
    std::to_wstring(::GetCurrentProcessId());

// Reading the rows: force=yes or an abort flag set earlier aborts and deletes RunOnce; "force=Yes"
// does nothing; if-registry-check=yes alone aborts, a missing key or =no does not. Under the
// background switch, a background-only line with force aborts and asks for a retry; without force
// it only sets background-retry.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbortCommand,
    testing::Values(
        // line, background switch, abort flag -> aborts, retry, background-retry, RunOnce deleted
        AbortCase{L"abort", false, false, false, false, false, false},
        AbortCase{L"abort|force=yes", false, false, true, false, false, true},
        AbortCase{L"abort|force=Yes", false, false, false, false, false, false},
        AbortCase{L"abort", false, true, true, false, false, true},
        AbortCase{L"abort|force=yes", true, false, true, false, false, true},
        AbortCase{L"abort|if-registry-check=yes", false, false, true, false, false, true},
        AbortCase{MissingKeyCheck.c_str(), false, false, false, false, false, false},
        AbortCase{L"abort|if-registry-check=no", false, false, false, false, false, false},
        // Background-only lines act only with the background switch, and never delete the RunOnce value.
        AbortCase{L"abort|if-background=yes|force=yes", true, false, true, true, false, false},
        AbortCase{L"abort|if-background=yes", true, false, false, false, true, false},
        AbortCase{L"abort|if-background=yes|force=yes", false, false, false, false, false, false},
        AbortCase{L"abort|if-background=yes", false, true, false, false, false, false}));

// Forced abort must still succeed when there is no RunOnce value to delete.
TEST(AbortRunOnce, MissingValueIsNotAnError)
{
    DeleteRegistryRunOnce(RunOnceValue);
    ASSERT_FALSE(RunOnceExists()); // the case this test is about
    SetupEngine engine;
    ScriptLine line(L"abort|force=yes");
    bool retry = true;
    EXPECT_TRUE(RunCommandAbort(engine, line, retry));
    EXPECT_FALSE(retry);
    EXPECT_EQ(line.Get(L"result"), L"success");
    EXPECT_FALSE(RunOnceExists()); // nor is one written
}

// Runs abort lines through the whole processor instead of the handler alone; TearDown removes any
// RunOnce value a run left.
class AbortInRun : public ProcessorFixture
{
  protected:
    void TearDown() override { DeleteRegistryRunOnce(RunOnceValue); }
};

// With RebootWhenConvenient already set, the forced abort ends the run with 3; the line after it
// keeps no result, and the journal holds the same lines as the result.
TEST_F(AbortInRun, EndsTheRunWithTheCodeOfTheFlagsAndStoresTheLine)
{
    m_engine.outcome.reboot = RebootWhenConvenient;
    EXPECT_EQ(Run({L"#a", L"abort|force=yes", L"#b"}), 3);
    const Lines expected = {L"#a|result=success", L"abort|force=yes|result=success", L"#b"};
    EXPECT_EQ(Result(), expected);
    EXPECT_EQ(Journal(), JournalBytes(expected));
}

// Under the background switch the background-only abort ends the run with 1, and the next line
// stays unrun.
TEST_F(AbortInRun, BackgroundAbortEndsTheRunWithRetry)
{
    m_engine.process.background = true;
    EXPECT_EQ(Run({L"abort|force=yes|if-background=yes", L"#b"}), 1);
    EXPECT_EQ(Result()[1], L"#b");
}

// An abort flag set earlier lets a plain abort end the run with 2 and cancel the download jobs
// exactly once through the seam.
TEST_F(AbortInRun, AbortFlagSetEarlierEndsTheRunWithFailAndCancelsDownloads)
{
    int cancels = 0;
    m_seams.cancelDownloadJobs = [&] { ++cancels; };
    m_engine.outcome.abort = true;
    EXPECT_EQ(Run({L"abort", L"#b"}), 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Result()[1], L"#b");
}

// Neither force nor a flag: the run goes on to the end with 0 and every line marked success.
TEST_F(AbortInRun, AbortThatDoesNotAbortGoesOn)
{
    EXPECT_EQ(Run({L"abort", L"#b"}), 0);
    EXPECT_EQ(Result(), (Lines{L"abort|result=success", L"#b|result=success"}));
}

// The switch makes the if-not-background block skipped, so the forced abort never runs: the run
// ends with 0, the later line runs, and the RunOnce value written just before survives.
TEST_F(AbortInRun, AbortInsideASkippedBlockDoesNothing)
{
    m_engine.process.background = true;
    WriteRunOnce(L"x");
    EXPECT_EQ(Run({L"if-not-background", L"abort|force=yes", L"end-if", L"#b"}), 0);
    EXPECT_EQ(Result()[3], L"#b|result=success");
    EXPECT_TRUE(RunOnceExists());
}
} // namespace
