#include "commands/CommandTable.h"
#include "engine/CommandDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
StepOutcome FirstStep(ScriptRun&, ScriptLine&)
{
    return StepOutcome::Continue();
}

StepOutcome SecondStep(ScriptRun&, ScriptLine&)
{
    return StepOutcome::Continue();
}

// The index finds what a walk over the table finds: every keyword of the product's table, and no row for
// near misses (case, spaces, prefixes, extensions, the empty command).
TEST(CommandIndex, FindsTheRowOfEveryKeywordAndNothingElse)
{
    const CommandIndex index(CommandTable());
    for (const CommandRow& row : CommandTable())
    {
        const std::wstring keyword = row.keyword;
        EXPECT_EQ(index.Find(keyword), FindCommand(CommandTable(), keyword)) << testing::PrintToString(keyword);
        EXPECT_EQ(index.Find(keyword), &row) << testing::PrintToString(keyword);
        std::wstring otherCase = keyword;
        otherCase.front() = static_cast<wchar_t>(otherCase.front() ^ 0x20);
        for (const std::wstring& miss :
             {keyword + L" ", keyword.substr(0, keyword.size() - 1), keyword + L"x", L"#" + keyword, otherCase})
            EXPECT_EQ(index.Find(miss), nullptr) << testing::PrintToString(miss);
    }
    for (const wchar_t* miss : {L"", L"|", L"#comment", L"\x7f", L"zzzz", L"a"})
        EXPECT_EQ(index.Find(miss), nullptr) << testing::PrintToString(std::wstring(miss));
}

// A table that names a keyword twice (a test replacing a row puts its own first) answers with the first.
TEST(CommandIndex, TheFirstOfTwoRowsWithOneKeywordWins)
{
    const std::vector<CommandRow> rows = {
        {L"b", &SecondStep}, {L"a", &FirstStep}, {L"b", &FirstStep}, {L"c", &SecondStep}, {L"a", &SecondStep}};
    const CommandIndex index(rows);
    EXPECT_EQ(index.Find(L"a"), &rows[1]);
    EXPECT_EQ(index.Find(L"b"), &rows[0]);
    EXPECT_EQ(index.Find(L"c"), &rows[3]);
    EXPECT_EQ(index.Find(L"d"), nullptr);
    EXPECT_EQ(CommandIndex(std::vector<CommandRow>{}).Find(L"a"), nullptr);
}
} // namespace
