// The long-term-support test against the running Windows: Windows 10 (10.0, no service pack) under the
// program's manifest, which this test program carries too.
#include "commands/CheckIfLtsVersion.h"

#include "engine/ScriptLine.h"

#include <gtest/gtest.h>

namespace
{
// A version parameter, and whether the running Windows 10.0 with no service pack must fetch the
// LTS script for it.
struct VersionCase
{
    const wchar_t* version;
    bool needsLtsScript;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.version));
}

class LtsVersion : public testing::TestWithParam<VersionCase>
{
};

TEST_P(LtsVersion, ComparesMajorMinorAndServicePackWithTheRunningWindows)
{
    const ScriptLine line(std::wstring(L"check-if-lts-version|lts-script-url=u|version=") +
                          GetParam().version);
    EXPECT_EQ(RunCommandCheckIfLtsVersion(line), GetParam().needsLtsScript);
}

INSTANTIATE_TEST_SUITE_P(Cases, LtsVersion,
                         testing::Values(VersionCase{L"10.0.0.0", false}, VersionCase{L"", false},
                                         VersionCase{L"6.1", false}, VersionCase{L"10", false},
                                         VersionCase{L"11.0.0.0", true}, VersionCase{L"10.1", true},
                                         VersionCase{L"10.0.1", true}, VersionCase{L"10.0.0.1", true},
                                         VersionCase{L"99", true}));

} // namespace
