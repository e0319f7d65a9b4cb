/*
 * Checks InstalledVersionFromPackageVersion against a table of package versions. The first
 * component is kept, the second is split into the decimal values of its two hex digits, and the
 * third is zero-padded to four digits. For example, 52 is 0x34, so 7.52.123 becomes 7.3.4.0123,
 * and 255 gives 15.15. Missing components read as empty, and a fourth one is ignored.
 */
#include "commands/installer/InstalledVersion.h"

#include <gtest/gtest.h>

namespace
{
struct VersionCase
{
    const wchar_t* packageVersion;
    const wchar_t* installedVersion;
};

// Prints a case as its package version with the dots turned to underscores, for example v7_52_123.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << 'v';
    for (const wchar_t* p = c.packageVersion; *p != 0; ++p)
        *os << (*p == L'.' ? '_' : static_cast<char>(*p));
}

class InstalledVersionTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(InstalledVersionTest, SplitsTheMinorVersionAndPadsTheBuild)
{
    EXPECT_EQ(InstalledVersionFromPackageVersion(GetParam().packageVersion), GetParam().installedVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, InstalledVersionTest,
    testing::Values(VersionCase{L"7.52.123", L"7.3.4.0123"}, VersionCase{L"8.16.5", L"8.1.0.0005"},
                    VersionCase{L"1.255.0", L"1.15.15.0000"},
                    VersionCase{L"10.0.12345", L"10.0.0.12345"}, // a long build stays whole
                    VersionCase{L"2.15.1234", L"2.0.15.1234"},
                    // Fewer components read as empty; nothing past them is read.
                    VersionCase{L"7.52", L"7.3.4.0000"}, VersionCase{L"7", L"7.0.0.0000"},
                    VersionCase{L"", L".0.0.0000"},
                    // More components: only the first three count.
                    VersionCase{L"7.52.123.9", L"7.3.4.0123"}));
} // namespace
