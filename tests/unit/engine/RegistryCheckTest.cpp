/*
 * Checks CheckRegistry, which answers an if-registry-check line from its registry-path,
 * registry-value-name, registry-value-data, registry-value-data-is, compare-as-number and
 * compare-as-version fields, using the key that RegistryTestKey prepares. Each CheckCase row is a
 * named set of fields with its expected answer. The rows run as parameterised tests, each named
 * after its row.
 */
#include "support/RegistryTestKey.h"

#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Parameters = std::vector<std::pair<std::wstring, std::wstring>>;

ScriptLine MakeLine(const Parameters& parameters)
{
    ScriptLine line;
    // The unnamed field carries the command word, set before the named fields.
    line.Set(L"", L"if-registry-check");
    for (const auto& [name, value] : parameters)
        line.Set(name, value);
    return line;
}

struct CheckCase
{
    const char* name;
    // Fields as set on the line. A registry-value-data-is word other than the exact lower-case
    // ones, such as Less-Than or equals, makes the check false once a path is given; with no path,
    // the answer is true whatever the word.
    Parameters parameters;
    // A missing key or value counts as below any data, so equal-to and greater-than forms are
    // false and less-than forms are true. A key with no value name, or a value with no data, only
    // needs to exist.
    bool expected;
};

std::ostream& operator<<(std::ostream& out, const CheckCase& c)
{
    return out << c.name;
}

// A subkey under the test key that the cases treat as absent.
const std::wstring MissingKey = RegistryTestPath + L"\\Missing";

// As numbers, the data is read past leading spaces, a sign and trailing text, so " +5 apples"
// equals the DWORD 5. The Largest value compares above 1, and a string value reads as 0. Only the
// lower-case yes turns number or version comparison on; with Yes, 05 is compared as text. As a
// version the value is above 9.9, but as text it is below, and data with fewer parts can still be
// equal.
const CheckCase CheckCases[] = {
    // No path: nothing to test, whatever the comparison.
    {"NoPathNoWord", {}, true},
    {"NoPathEqualTo", {{L"registry-value-data-is", L"equal-to"}}, true},
    {"NoPathLessThan", {{L"registry-value-data-is", L"less-than"}}, true},
    {"NoPathGreaterThan", {{L"registry-value-data-is", L"greater-than"}}, true},
    {"NoPathUnknownWord", {{L"registry-value-data-is", L"bigger"}}, true},

    // A missing key is smaller than anything.
    {"MissingKeyNoWord", {{L"registry-path", MissingKey}}, false},
    {"MissingKeyEqualTo", {{L"registry-path", MissingKey}, {L"registry-value-data-is", L"equal-to"}}, false},
    {"MissingKeyLessThan", {{L"registry-path", MissingKey}, {L"registry-value-data-is", L"less-than"}}, true},
    {"MissingKeyLessThanOrEqual",
     {{L"registry-path", MissingKey}, {L"registry-value-data-is", L"less-than-or-equal"}},
     true},
    {"MissingKeyGreaterThan",
     {{L"registry-path", MissingKey}, {L"registry-value-data-is", L"greater-than"}},
     false},
    {"MissingKeyGreaterThanOrEqual",
     {{L"registry-path", MissingKey}, {L"registry-value-data-is", L"greater-than-or-equal"}},
     false},
    {"MissingKeyUnknownWord",
     {{L"registry-path", MissingKey}, {L"registry-value-data-is", L"Less-Than"}},
     false},

    // Key present, value or data left out.
    {"KeyOnly", {{L"registry-path", RegistryTestPath}}, true},
    {"KeyOnlyGreaterThan",
     {{L"registry-path", RegistryTestPath}, {L"registry-value-data-is", L"greater-than"}},
     true},
    {"MissingValueEqualTo",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Absent"},
      {L"registry-value-data", L"1"}},
     false},
    {"MissingValueLessThan",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Absent"},
      {L"registry-value-data", L"1"},
      {L"registry-value-data-is", L"less-than"}},
     true},
    {"ValueWithoutData", {{L"registry-path", RegistryTestPath}, {L"registry-value-name", L"Text"}}, true},
    {"EmptyValueExists", {{L"registry-path", RegistryTestPath}, {L"registry-value-name", L"Empty"}}, true},
    {"EmptyValueIsLessThanText",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Empty"},
      {L"registry-value-data", L"a"},
      {L"registry-value-data-is", L"less-than"}},
     true},

    // Numbers: DWORD values only; anything else reads as 0.
    {"DwordEqual",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Number"},
      {L"registry-value-data", L"5"},
      {L"compare-as-number", L"yes"}},
     true},
    {"DwordDataWithSpaceAndSign",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Number"},
      {L"registry-value-data", L" +5 apples"},
      {L"compare-as-number", L"yes"}},
     true},
    {"DwordLessThanData",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Number"},
      {L"registry-value-data", L"6"},
      {L"registry-value-data-is", L"less-than"},
      {L"compare-as-number", L"yes"}},
     true},
    {"DwordNotGreaterThanEqualData",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Number"},
      {L"registry-value-data", L"5"},
      {L"registry-value-data-is", L"greater-than"},
      {L"compare-as-number", L"yes"}},
     false},
    {"DwordGreaterThanNegativeData",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Number"},
      {L"registry-value-data", L"-3"},
      {L"registry-value-data-is", L"greater-than-or-equal"},
      {L"compare-as-number", L"yes"}},
     true},
    {"LargestDwordIsGreater",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Largest"},
      {L"registry-value-data", L"1"},
      {L"registry-value-data-is", L"greater-than"},
      {L"compare-as-number", L"yes"}},
     true},
    {"StringAsNumberReadsZero",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"NumberText"},
      {L"registry-value-data", L"5"},
      {L"compare-as-number", L"yes"}},
     false},
    {"StringAsNumberEqualsZero",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"NumberText"},
      {L"registry-value-data", L"0"},
      {L"compare-as-number", L"yes"}},
     true},
    {"CapitalYesIsNotNumeric",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"NumberText"},
      {L"registry-value-data", L"05"},
      {L"compare-as-number", L"Yes"}},
     false},

    // Versions against text.
    {"VersionGreaterThan",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Version"},
      {L"registry-value-data", L"9.9"},
      {L"registry-value-data-is", L"greater-than"},
      {L"compare-as-version", L"yes"}},
     true},
    {"VersionAsTextIsLess",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Version"},
      {L"registry-value-data", L"9.9"},
      {L"registry-value-data-is", L"greater-than"}},
     false},
    {"VersionShorterDataEqual",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Version"},
      {L"registry-value-data", L"10.0"},
      {L"compare-as-version", L"yes"}},
     true},

    // Text: case-sensitive code-unit order.
    {"TextEqual",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Text"},
      {L"registry-value-data", L"beta"}},
     true},
    {"TextOtherCaseDiffers",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Text"},
      {L"registry-value-data", L"Beta"}},
     false},
    {"TextGreaterThan",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Text"},
      {L"registry-value-data", L"alpha"},
      {L"registry-value-data-is", L"greater-than"}},
     true},
    {"TextLessThanOrEqualItself",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Text"},
      {L"registry-value-data", L"beta"},
      {L"registry-value-data-is", L"less-than-or-equal"}},
     true},
    {"TextNotGreaterThanOrEqualLarger",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Text"},
      {L"registry-value-data", L"gamma"},
      {L"registry-value-data-is", L"greater-than-or-equal"}},
     false},
    {"ExpandedText",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Expand"},
      {L"registry-value-data", L"C:\\pavex\\bin"}},
     true},
    {"UnknownWordOnEqualValue",
     {{L"registry-path", RegistryTestPath},
      {L"registry-value-name", L"Text"},
      {L"registry-value-data", L"beta"},
      {L"registry-value-data-is", L"equals"}},
     false},

    // Roots are matched exactly, backslash included.
    {"RootWithoutBackslash", {{L"registry-path", L"HKLM"}, {L"registry-value-data-is", L"less-than"}}, false},
    {"LowerCaseRoot", {{L"registry-path", L"hkcu\\" + RegistryTestSubkey}}, false},
    {"LongRootName", {{L"registry-path", L"HKEY_CURRENT_USER\\" + RegistryTestSubkey}}, false},
    {"UsersRoot", {{L"registry-path", L"HKU\\.DEFAULT"}}, true},
};

// Text is compared case-sensitively by code unit, so Beta differs from beta, and an expandable
// value is compared after expansion. Roots are accepted only in the exact short upper-case form
// followed by a backslash, so HKLM with no backslash is false even with less-than, while
// HKU\.DEFAULT passes.
class CheckRegistryTest : public RegistryTestKey, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(CheckRegistryTest, Answers)
{
    EXPECT_EQ(CheckRegistry(MakeLine(GetParam().parameters)), GetParam().expected);
}

// The row name becomes the test name, so each name must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, CheckRegistryTest, ::testing::ValuesIn(CheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

} // namespace
