// The tests a value of each kind must pass.

#include "check/ValueKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One row of the table: the kind under test, the text handed to KindProblem for it, and whether
// that text must be accepted.
struct KindCase
{
    ParameterKind kind;
    std::wstring value;
    // True when KindProblem must return an empty problem text for the value.
    bool accepted;
};

// Accepted and rejected spellings sit side by side, so the rows pin down exact matching: "yes"
// passes for YesNo while "YES" and "true" do not, "basic" passes but "Basic" does not, and a
// Version needs digits on both sides of every dot, so "7..1", "7.1." and "v7.1" fail.
const KindCase Cases[] = {
    {ParameterKind::YesNo, L"yes", true},
    {ParameterKind::YesNo, L"no", true},
    {ParameterKind::YesNo, L"YES", false},
    {ParameterKind::YesNo, L"true", false},
    {ParameterKind::WholeNumber, L"4095", true},
    {ParameterKind::WholeNumber, L"-1", false},
    {ParameterKind::WholeNumber, L"12s", false},
    {ParameterKind::ExitCode, L"-1", true},
    {ParameterKind::ExitCode, L"3010", true},
    {ParameterKind::ExitCode, L"0x10", false},
    {ParameterKind::Guid, L"{7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}", true},
    {ParameterKind::Guid, L"7A3E52B1-6C0D-4E8F-9A21-5B7C00000702", false},
    {ParameterKind::Guid, L"{7A3E52B1-6C0D-4E8F-9A21-5B7C0000070G}", false},
    {ParameterKind::Version, L"7.52.123", true},
    {ParameterKind::Version, L"10", true},
    {ParameterKind::Version, L"7..1", false},
    {ParameterKind::Version, L"7.1.", false},
    {ParameterKind::Version, L"v7.1", false},
    {ParameterKind::Uri, L"https://example.com/a.msi", true},
    {ParameterKind::Uri, L"https://example.com/a b.msi", false},
    {ParameterKind::Path, L"%ProgramFiles%\\a", true},
    {ParameterKind::Path, L"%ProgramFiles\\a", false},
    {ParameterKind::IconWord, L"warning", true},
    {ParameterKind::IconWord, L"question", false},
    {ParameterKind::LanguageId, L"1031", true},
    {ParameterKind::LanguageId, L"9999", false},
    {ParameterKind::LanguageId, L"de", false},
    {ParameterKind::InstallerUi, L"basic", true},
    {ParameterKind::InstallerUi, L"Basic", false},
    {ParameterKind::Comparison, L"less-than-or-equal", true},
    {ParameterKind::Comparison, L"<=", false},
    {ParameterKind::RegistryPath, L"HKLM\\SOFTWARE\\A", true},
    {ParameterKind::RegistryPath, L"SOFTWARE\\A", false},
    {ParameterKind::Sha256Digest, std::wstring(64, L'a'), true},
    {ParameterKind::Name, L"Package", true},
    {ParameterKind::Name, L"%Package%", false},
};

class ValueKindTest : public testing::TestWithParam<KindCase>
{
};

TEST_P(ValueKindTest, AcceptsOnlyValuesOfItsKind)
{
    // An empty problem text means the value fits its kind; any other text describes what is wrong.
    const std::wstring problem = KindProblem(GetParam().kind, GetParam().value);
    // Comparing emptiness with the expected flag fails both a wrongly rejected and a wrongly
    // accepted value, and the message shows the value with the problem text.
    EXPECT_EQ(problem.empty(), GetParam().accepted)
        << testing::PrintToString(GetParam().value) << ": " << testing::PrintToString(problem);
}

// ValuesIn runs the test once for each row of Cases.
INSTANTIATE_TEST_SUITE_P(Values, ValueKindTest, testing::ValuesIn(Cases));
} // namespace
