// The "did you mean" suggestion.

#include "check/NearestName.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Candidate names that every suggestion is drawn from.
const std::vector<std::wstring> Names{L"package", L"program", L"target", L"ui-level"};

TEST(NearestName, SuggestsTheNameASlipAway)
{
    EXPECT_EQ(NearestName(L"pakage", Names), L"package");
    // A difference in case alone still draws the suggestion.
    EXPECT_EQ(NearestName(L"Package", Names), L"package");
    EXPECT_EQ(NearestName(L"tagret", Names), L"target");
    // 'uilevel' is one insertion away from 'ui-level'.
    EXPECT_EQ(NearestName(L"uilevel", Names), L"ui-level");
}

TEST(NearestName, SuggestsNothingForAnUnrelatedName)
{
    // An input too many edits from every candidate gives an empty string.
    EXPECT_EQ(NearestName(L"colour", Names), L"");
    EXPECT_EQ(NearestName(L"x", Names), L"");
}

TEST(EditDistance, CountsInsertionsDeletionsAndReplacements)
{
    EXPECT_EQ(EditDistance(L"", L"abc"), 3u);
    // kitten to sitting takes two replacements and one insertion.
    EXPECT_EQ(EditDistance(L"kitten", L"sitting"), 3u);
    EXPECT_EQ(EditDistance(L"same", L"same"), 0u);
}
} // namespace
