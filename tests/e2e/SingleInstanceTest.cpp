// One setup at a time: a running process with the program's file name (in any letter case) stops a
// run with message 245, except the parent that started an elevated copy.
#include "ElevatedCopyArguments.h"
#include "RunRecords.h"
#include "SleepingProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The box's whole text, used both to pick the box the run answers with OK and to check what it
// said.
constexpr wchar_t kAnotherSetup[] =
    L"Another Solmar Setup is already in progress. Please wait for it to finish.";

// Each name runs the program once, as a test of its own with its own time bound.
struct OtherProcessCase
{
    const wchar_t* otherName;
    // Whether a process of this name should stop the run with the box and exit code 2.
    bool counts;
};

void PrintTo(const OtherProcessCase& c, std::ostream* out)
{
    *out << e2e::Narrow(c.otherName);
}

class SingleInstanceByName : public testing::TestWithParam<OtherProcessCase>
{
};

TEST_P(SingleInstanceByName, AProcessOfTheSameNameStopsTheRun)
{
    const OtherProcessCase& c = GetParam();
    e2e::Sandbox sandbox(L"SingleInstance");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"#run"});
    // The other process sleeps in a subfolder, so only its file name matches the program's, never
    // its path.
    const e2e::SleepingProcess other(sandbox.Folder() + L"Other\\" + c.otherName);
    ASSERT_TRUE(other.Started());

    e2e::RunOptions options;
    // A response is set only when the box is expected; otherwise any box would show up in
    // result.dialogs and fail the emptiness check.
    if (c.counts)
        options.responses = {ui::PressOn(kAnotherSetup, IDOK)};
    const e2e::RunResult result = sandbox.Run(options);
    // If the other process had already ended, the run could not have seen it and the case would
    // prove nothing.
    ASSERT_TRUE(other.Running()) << "the other process ended before the run did";

    if (!c.counts)
    {
        EXPECT_TRUE(e2e::EndedWith(result, 0));
        EXPECT_TRUE(result.dialogs.empty());
        EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{L"Pavex4DiscScript.tvxdat"});
        return;
    }
    EXPECT_TRUE(e2e::EndedWith(result, 2));
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].text, kAnotherSetup);
    EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
    // Both counting spellings expect the same logged name, 'PavexSetup.exe', so the logged name
    // does not follow the other process's letter case.
    EXPECT_TRUE(e2e::LogHas(sandbox, L"A process named 'PavexSetup.exe' with Process ID '" +
                                         std::to_wstring(other.Id()) +
                                         L"' was found, aborting with error dialog."));
    // The run stops before any script is read, so no journal is written.
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
}

std::string OtherName(const testing::TestParamInfo<OtherProcessCase>& info)
{
    // Looked up by info.index, so these names must stay in the order of the values below.
    const char* const names[] = {"SameName", "SameNameInCapitals", "LongerName", "ShorterName"};
    return names[info.index];
}

// The whole file name is compared without regard to case: an extra or missing letter does not
// count, capitals do.
INSTANTIATE_TEST_SUITE_P(OtherNames, SingleInstanceByName,
                         testing::Values(OtherProcessCase{L"PavexSetup.exe", true},
                                         OtherProcessCase{L"PAVEXSETUP.EXE", true},
                                         OtherProcessCase{L"PavexSetup2.exe", false},
                                         OtherProcessCase{L"PavexSetu.exe", false}),
                         OtherName);

// The first instance waits for its elevated copy, which must not take its parent for a second setup.
TEST(SingleInstance, TheElevatedCopysParentIsNotCounted)
{
    e2e::Sandbox sandbox(L"SingleInstanceParent");
    sandbox.SetProductKeyPresent();
    const std::wstring parentJournal = e2e::JournalPath(L"Parent.tvxdat");
    e2e::WriteScriptFile(parentJournal, {L"#section"});
    const e2e::SleepingProcess parent(sandbox.Folder() + L"Parent\\PavexSetup.exe");
    ASSERT_TRUE(parent.Started());

    e2e::RunOptions options;
    // Sequence number 1 names the copy's journal ParentSpawned1, and the sleeping process's ID
    // stands as its parent's.
    options.arguments = e2e::ElevatedCopyArguments(parentJournal, L"1", std::to_wstring(parent.Id()));
    const e2e::RunResult result = sandbox.Run(options);
    ASSERT_TRUE(parent.Running()) << "the parent ended before the run did";

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(result.dialogs.empty());
    EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(L"ParentSpawned1.tvxdat")),
              std::vector<std::wstring>{L"#section|result=success"});
}

} // namespace
