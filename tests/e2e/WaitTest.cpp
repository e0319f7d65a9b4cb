// The wait command: seconds, a process ID, and every process of a name with a life span after which
// each is terminated.
#include "ProcessChecks.h"
#include "ProgramStubChecks.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

class Wait : public testing::Test
{
  protected:
    Wait() : sandbox(L"Wait") { sandbox.SetProductKeyPresent(); }

    e2e::RunResult RunScript(const Lines& script) const
    {
        sandbox.WriteScript(e2e::kDiscScript, script);
        return sandbox.Run();
    }
    static Lines Journal()
    {
        return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{L"(none)"});
    }

    e2e::Sandbox sandbox;
};

TEST_F(Wait, SleepsForSecondsAboveZeroOnly)
{
    {
        SCOPED_TRACE("one second");
        const e2e::RunResult result = RunScript({L"wait|seconds=1"});
        EXPECT_TRUE(e2e::EndedWith(result, 0));
        EXPECT_EQ(Journal(), Lines{L"wait|result=success|seconds=1"});
        EXPECT_TRUE(e2e::LogHas(sandbox, L"Waiting for 1 seconds."));
    }
    {
        SCOPED_TRACE("zero"); // a script error: the run ends and the line runs again next time
        const e2e::RunResult result = RunScript({L"wait|seconds=0", L"#after"});
        EXPECT_TRUE(e2e::EndedWith(result, 2));
        EXPECT_EQ(Journal(), (Lines{L"wait|seconds=0", L"#after"}));
    }
}

TEST_F(Wait, WaitsForARunningProcessIdAndPassesOverAnEndedOne)
{
    const e2e::SleepingProcess running(sandbox.Folder() + L"WaitForId.exe", 3000);
    ASSERT_TRUE(running.Started());
    DWORD endedId = 0;
    {
        // Ended, and no handle to it left open anywhere.
        const e2e::SleepingProcess ended(sandbox.Folder() + L"Ended.exe", 300);
        ASSERT_TRUE(ended.Started());
        endedId = ended.Id();
        ASSERT_TRUE(ended.WaitUntilEnded());
    }

    const std::wstring runningId = std::to_wstring(running.Id());
    const e2e::RunResult result =
        RunScript({L"wait|process-id=" + runningId, L"wait|process-id=" + std::to_wstring(endedId)});

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(running.WaitUntilEnded()); // by itself: no life span, nothing terminated
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Waiting forever for process with ID " + runningId));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Termination pending."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"The handle for Process with ID " + std::to_wstring(endedId)));
    for (const std::wstring& line : Journal())
        EXPECT_EQ(e2e::LineField(line, L"result"), L"success");
}

// Two processes of the name that never end by themselves: each is given its life span, then terminated,
// and the search then finds no other.
TEST_F(Wait, ByNameTerminatesEachProcessAfterItsLifeSpan)
{
    const e2e::SleepingProcess first(sandbox.Folder() + L"One\\WaitTarget.exe");
    const e2e::SleepingProcess second(sandbox.Folder() + L"Two\\WAITTARGET.EXE");
    ASSERT_TRUE(first.Started() && second.Started());

    const e2e::RunResult result = RunScript({L"wait|life-span=1|process-name=WaitTarget.exe"});

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(first.WaitUntilEnded());
    EXPECT_TRUE(second.WaitUntilEnded());
    const std::string log = sandbox.ReadLog();
    EXPECT_EQ(e2e::Occurrences(log, L"did not exit in 1000 milliseconds, terminating."), 2u) << log;
    EXPECT_EQ(e2e::Occurrences(log, L"No other processes found named 'WaitTarget.exe'."), 1u) << log;
    EXPECT_EQ(Journal(), Lines{L"wait|life-span=1|process-name=WaitTarget.exe|result=success"});
}

TEST_F(Wait, ByNameWithNoSuchProcessFinishesAtOnce)
{
    const e2e::RunResult result = RunScript({L"wait|process-name=NotRunning.exe"});
    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"No  processes found named 'NotRunning.exe'."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Finished waiting."));
}
} // namespace
