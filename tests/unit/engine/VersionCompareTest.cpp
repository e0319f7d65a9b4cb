/*
 * Checks that CompareVersionStrings orders dotted version strings by their numeric components
 * rather than as text. Each case is run in both argument orders and only the sign is compared. One
 * further test pins the exact value returned.
 */
#include "engine/RegistryCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct VersionCase
{
    const wchar_t* a;
    const wchar_t* b;
    int expectedSign;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c)
{
    return out << ::testing::PrintToString(std::wstring(c.a)) << " vs "
               << ::testing::PrintToString(std::wstring(c.b));
}

int Sign(int value)
{
    // Maps any int to -1, 0 or 1 without branching; for example, 5 gives 1 - 0 = 1.
    return (value > 0) - (value < 0);
}

class CompareVersionStringsTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(CompareVersionStringsTest, OrdersLikeNumbers)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(Sign(CompareVersionStrings(c.a, c.b)), c.expectedSign);
    // Swapping the arguments must flip the sign.
    EXPECT_EQ(Sign(CompareVersionStrings(c.b, c.a)), -c.expectedSign);
}

// Empty components are dropped first, then only as many components as the shorter list has are
// compared. So "1..2" against "1.0.2" compares 1,2 with 1,0 and comes out greater.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareVersionStringsTest,
    ::testing::Values(
        // Components beyond the shorter version are ignored.
        VersionCase{L"1.2", L"1.2.0.7", 0}, VersionCase{L"1.2.5", L"1.2", 0}, VersionCase{L"", L"3.1", 0},
        // Empty components are dropped.
        VersionCase{L"1..2", L"1.2", 0}, VersionCase{L"1..2", L"1.0.2", 1}, VersionCase{L".1.", L"1", 0},
        // Components read like wcstol: leading digits, else 0.
        VersionCase{L"2b", L"2", 0}, VersionCase{L"2b.1", L"2.0", 1}, VersionCase{L"beta", L"0", 0},
        VersionCase{L"x.5", L"0.4", 1}, VersionCase{L"a", L"1", -1},
        // Numbers, not text.
        VersionCase{L"10.0.1", L"9.9", 1}, VersionCase{L"1.10", L"1.9", 1},
        VersionCase{L"4.0.0.1000", L"4.0.0.999", 1}, VersionCase{L"1.2.3", L"1.2.4", -1},
        VersionCase{L"1.02", L"1.2", 0}, VersionCase{L"1.12345", L"1.2345", 1},
        // Beyond 32 bits the difference keeps its sign.
        VersionCase{L"1.99999999999", L"1.-99999999999", 1}, VersionCase{L"3000000000", L"-5", 1}));

TEST(CompareVersionStrings, ReturnsTheDifferenceOfTheFirstUnequalComponents)
{
    // The first components are equal at 4, so 7 - 2 = 5 is returned as it is, and the third
    // components are never compared.
    EXPECT_EQ(CompareVersionStrings(L"4.7.1", L"4.2.9"), 5);
}
} // namespace
