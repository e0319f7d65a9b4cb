/*
 * Checks SplitRegistryPath against a table of paths. Each accepted path starts with one of five
 * upper-case root abbreviations followed by a backslash. It yields the matching predefined HKEY,
 * the prefix with its backslash, and the rest as the subkey, which may be empty. Everything else
 * must be rejected: a bare root, lower case, the long root names, a leading backslash or a forward
 * slash.
 */
#include "engine/RegistryPath.h"

#include <gtest/gtest.h>

namespace
{
TEST(SplitRegistryPath, RecognisesEveryRoot)
{
    const struct
    {
        const wchar_t* path;
        HKEY root;
        const wchar_t* prefix;
        const wchar_t* subkey;
    } cases[] = {
        {L"HKCR\\.txt", HKEY_CLASSES_ROOT, L"HKCR\\", L".txt"},
        {L"HKCU\\Software\\A", HKEY_CURRENT_USER, L"HKCU\\", L"Software\\A"},
        {L"HKLM\\SOFTWARE", HKEY_LOCAL_MACHINE, L"HKLM\\", L"SOFTWARE"},
        {L"HKCC\\System", HKEY_CURRENT_CONFIG, L"HKCC\\", L"System"},
        {L"HKU\\.DEFAULT", HKEY_USERS, L"HKU\\", L".DEFAULT"},
        {L"HKLM\\", HKEY_LOCAL_MACHINE, L"HKLM\\", L""},
    };
    for (const auto& c : cases)
    {
        RegistryPath result;
        ASSERT_TRUE(SplitRegistryPath(c.path, result)) << ::testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(result.root, c.root);
        EXPECT_EQ(result.prefix, c.prefix);
        EXPECT_EQ(result.subkey, c.subkey);
    }
}

TEST(SplitRegistryPath, RejectsOtherPrefixes)
{
    // "HKUS\\x" shows that HKU is not matched as a mere prefix of a longer root.
    for (const wchar_t* path : {L"", L"HKLM", L"HKU", L"hklm\\SOFTWARE", L"HKEY_LOCAL_MACHINE\\SOFTWARE",
                                L"HKUS\\x", L"\\HKLM\\SOFTWARE", L"HKLM/SOFTWARE"})
    {
        RegistryPath result;
        EXPECT_FALSE(SplitRegistryPath(path, result)) << ::testing::PrintToString(std::wstring(path));
    }
}
} // namespace
