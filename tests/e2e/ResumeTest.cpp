// Resuming a run: after a restart the program is started on its own journal (the RunOnce command line
// names the output script), skips the lines done before and writes the journal again in place.
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(Resume, ARunStartedOnItsJournalSkipsTheLinesDoneAndKeepsTheFile)
{
    e2e::Sandbox sandbox(L"Resume");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"#first", L"abort|force=yes", L"#second"});
    const std::wstring journal = e2e::DiscScriptJournalPath();

    const e2e::RunResult first = sandbox.Run();
    ASSERT_TRUE(e2e::EndedWith(first, 0));
    ASSERT_EQ(
        e2e::ReadScript(journal),
        (std::vector<std::wstring>{L"#first|result=success", L"abort|force=yes|result=success", L"#second"}));

    e2e::RunOptions resume;
    resume.arguments = L"\"" + journal + L"\"";
    const e2e::RunResult second = sandbox.Run(resume);

    EXPECT_TRUE(e2e::EndedWith(second, 0));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Reading specified disc script from '" + journal + L"', writing to '" +
                                         journal + L"'."));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Line already processed with result 'success', skipping."),
              2u);
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{L"Pavex4DiscScript.tvxdat"});
    EXPECT_EQ(e2e::ReadScript(journal),
              (std::vector<std::wstring>{L"#first|result=success", L"abort|force=yes|result=success",
                                         L"#second|result=success"}));
}

// Started again from the disc, the program reads the disc script afresh: the journal of the earlier run
// is replaced, not resumed.
TEST(Resume, AFreshStartIgnoresTheEarlierJournal)
{
    e2e::Sandbox sandbox(L"ResumeFresh");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"abort|force=yes", L"#second"});
    const std::wstring journal = e2e::DiscScriptJournalPath();
    // Lines the disc script does not have: only a resumed run would keep them.
    e2e::WriteScriptFile(journal, {L"#earlier|result=success", L"#second|result=success"});

    const e2e::RunResult result = sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"No script file specified on the command line, reading from default local "
                             L"disc script file '" +
                                 sandbox.Folder() + e2e::kDiscScript + L"', writing to '" + journal + L"'."));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Line already processed"), 0u);
    EXPECT_EQ(e2e::ReadScript(journal),
              (std::vector<std::wstring>{L"abort|force=yes|result=success", L"#second"}));
}

} // namespace
