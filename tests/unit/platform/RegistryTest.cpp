// The one registry DWORD reader: a value counts only as a 4-byte REG_DWORD.
#include "platform/Registry.h"
#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// One key per test: ctest may run them side by side.
std::wstring ScratchPath()
{
    // The name is widened character by character, which holds because test names are plain
    // identifiers. The name gives each test a key of its own.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    return L"Software\\PavexTests\\Registry" + std::wstring(name.begin(), name.end());
}

TEST(ReadRegistryDword, ReadsA4ByteDword)
{
    const ScratchRegistryKey scratch(ScratchPath());
    scratch.SetDword(L"Zero", 0);
    scratch.SetDword(L"Large", 0xFFFFFFFF);
    // Both ends of the range come back as stored, so zero is read as a value and not as a missing
    // one.
    EXPECT_EQ(ReadRegistryDword(scratch.Key(), L"Zero"), DWORD{0});
    EXPECT_EQ(ReadRegistryDword(scratch.Key(), L"Large"), DWORD{0xFFFFFFFF});
}

TEST(ReadRegistryDword, GivesNothingForOtherTypesSizesAndMissingValues)
{
    const ScratchRegistryKey scratch(ScratchPath());
    const DWORD four = 4;
    const std::uint64_t eight = 8;
    const WORD two = 2;
    scratch.SetString(L"Text", L"1");
    scratch.SetBytes(L"Binary", REG_BINARY, &four, sizeof(four));
    scratch.SetBytes(L"Qword", REG_QWORD, &eight, sizeof(eight));
    // The REG_DWORD type alone is not enough: a 2-byte or 8-byte value of that type gives nothing,
    // as does a REG_BINARY holding exactly 4 bytes.
    scratch.SetBytes(L"ShortDword", REG_DWORD, &two, sizeof(two));
    scratch.SetBytes(L"LongDword", REG_DWORD, &eight, sizeof(eight));
    for (const wchar_t* name : {L"Text", L"Binary", L"Qword", L"ShortDword", L"LongDword", L"Missing"})
        EXPECT_EQ(ReadRegistryDword(scratch.Key(), name), std::nullopt) << testing::PrintToString(name);
    // A null key gives nothing rather than failing.
    EXPECT_EQ(ReadRegistryDword(nullptr, L"Text"), std::nullopt);
}

TEST(RegistryValueExists, AnyTypeCountsAndTheDefaultValueOnlyWhenSet)
{
    const ScratchRegistryKey scratch(ScratchPath());
    // An empty string still counts as a value that exists.
    scratch.SetString(L"Text", L"");
    EXPECT_TRUE(RegistryValueExists(scratch.Key(), L"Text"));
    EXPECT_FALSE(RegistryValueExists(scratch.Key(), L"Missing"));
    // The empty name stands for the key's default value, which reads as absent until it is set
    // just below.
    EXPECT_FALSE(RegistryValueExists(scratch.Key(), L""));
    scratch.SetString(L"", L"default");
    EXPECT_TRUE(RegistryValueExists(scratch.Key(), L""));
}
} // namespace
