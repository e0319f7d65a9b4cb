/*
 * Checks ProgressPerMille, DownloadSizeText and IsDownloadSizeKnown against fixed byte counts. The
 * table shows the rules: per mille is the transferred share of 1000, rounded down, 0 for a zero or
 * unknown total and 1000 once the total is reached or passed. Sizes are whole MiB rounded down.
 * The HugeCounts row expects 999 for counts near 2^64, which a product overflowing 64 bits would
 * not give.
 */
#include "ui/DownloadProgress.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::uint64_t MiB = 1048576;
constexpr std::uint64_t GiB = 1024 * MiB;

// `perMille` and `sizeText` are the expected results; `sizeText` is always built from the one
// English pattern noted beside it.
struct ProgressCase
{
    const char* name;
    std::uint64_t transferred;
    std::uint64_t total;
    std::uint64_t perMille;
    const wchar_t* sizeText; // from "%BYTES-TRANSFERRED% of %BYTES-TOTAL% MB"
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

class DownloadProgress : public testing::TestWithParam<ProgressCase>
{
};

TEST_P(DownloadProgress, PerMilleAndMegabytes)
{
    const ProgressCase& c = GetParam();
    EXPECT_EQ(ProgressPerMille(c.transferred, c.total), c.perMille);
    EXPECT_EQ(DownloadSizeText(L"%BYTES-TRANSFERRED% of %BYTES-TOTAL% MB", c.transferred, c.total),
              c.sizeText);
}

// Worked rows: NeverRoundedUp gives 1048575 × 1000 / 2097151 = 499.99…, so 499, and 1048575 bytes
// shows as 0 MB; OverFourGiB gives 5/6 = 833 and 5 × 1024 = 5120 MB.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadProgress,
    testing::Values(ProgressCase{"Half", 5 * MiB, 10 * MiB, 500, L"5 of 10 MB"},
                    ProgressCase{"ZeroTotal", 0, 0, 0, L"0 of 0 MB"},
                    ProgressCase{"UnknownTotal", 3 * MiB, UnknownDownloadSize, 0, L"3 of 17592186044415 MB"},
                    ProgressCase{"JustBelowOneMegabyte", 1048575, 1048575, 1000, L"0 of 0 MB"},
                    ProgressCase{"NeverRoundedUp", 1048575, 2 * MiB - 1, 499, L"0 of 1 MB"},
                    ProgressCase{"OverFourGiB", 5 * GiB, 6 * GiB, 833, L"5120 of 6144 MB"},
                    ProgressCase{"OverFourGiBDone", 6 * GiB + 1, 6 * GiB + 1, 1000, L"6144 of 6144 MB"},
                    ProgressCase{"MoreThanTheTotal", 11, 10, 1000, L"0 of 0 MB"},
                    ProgressCase{"HugeCounts", UnknownDownloadSize - 2, UnknownDownloadSize - 1, 999,
                                 L"17592186044415 of 17592186044415 MB"}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// Each placeholder is filled where it stands in the text, so a translation may put the total
// first; a placeholder that is missing is simply not filled.
TEST(DownloadSizeText, FillsThePlaceholdersInTheOrderOfTheTextAndSkipsMissingOnes)
{
    EXPECT_EQ(DownloadSizeText(L"%BYTES-TOTAL% MB, davon %BYTES-TRANSFERRED%", 2 * MiB, 3 * MiB),
              L"3 MB, davon 2");
    EXPECT_EQ(DownloadSizeText(L"%BYTES-TOTAL% only", 2 * MiB, 3 * MiB), L"3 only");
    EXPECT_EQ(DownloadSizeText(L"no placeholders", 2 * MiB, 3 * MiB), L"no placeholders");
    // Only the first of each is filled.
    EXPECT_EQ(DownloadSizeText(L"%BYTES-TOTAL% %BYTES-TOTAL%", 0, MiB), L"1 %BYTES-TOTAL%");
}

// Zero counts as unknown just like UnknownDownloadSize, while a single byte is already a known
// size.
TEST(DownloadSize, UnknownAndZeroAreNotKnown)
{
    EXPECT_FALSE(IsDownloadSizeKnown(0));
    EXPECT_FALSE(IsDownloadSizeKnown(UnknownDownloadSize));
    EXPECT_TRUE(IsDownloadSizeKnown(1));
}
} // namespace
