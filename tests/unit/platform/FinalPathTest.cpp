// The path forms the folder check reads: roots, the \\?\ and \\.\ prefixes, the folders along a path.
#include "platform/FinalPath.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

namespace
{
struct PathCase
{
    const wchar_t* path;
    // Counts the separator after a drive or share when there is one: "C:\a" gives 3, "c:" gives 2,
    // and "\\server\share\a" gives 2+6+1+5+1 = 15.
    std::size_t rootLength;
    const wchar_t* withoutPrefix;
};

TEST(FinalPath, RootsAndPrefixes)
{
    const PathCase cases[] = {
        {L"C:\\a", 3, L"C:\\a"},
        {L"c:", 2, L"c:"},
        {L"\\\\?\\C:\\a\\b", 7, L"C:\\a\\b"},
        {L"\\\\.\\C:\\a", 7, L"C:\\a"},
        {L"\\\\server\\share\\a", 15, L"\\\\server\\share\\a"},
        {L"\\\\server\\share", 14, L"\\\\server\\share"},
        {L"\\\\?\\UNC\\server\\share\\a", 21, L"\\\\server\\share\\a"},
        {L"\\\\?\\unc\\server\\share", 20, L"\\\\server\\share"},
        {L"\\\\?\\Volume{0b1c}\\a", 17, L"\\\\?\\Volume{0b1c}\\a"},
        {L"relative\\a", 0, L"relative\\a"},
        {L"\\rooted", 0, L"\\rooted"},
    };
    for (const PathCase& c : cases)
    {
        // The path is printed with each expectation so that a failing row can be told apart inside
        // the loop.
        EXPECT_EQ(RootLength(c.path), c.rootLength) << testing::PrintToString(c.path);
        EXPECT_EQ(WithoutDevicePrefix(c.path), c.withoutPrefix) << testing::PrintToString(c.path);
    }
}

TEST(FinalPath, FoldersBelowTheRootInOrder)
{
    using Paths = std::vector<std::wstring>;
    // Only the folders under the root are listed, shortest first. The final backslash adds no
    // empty entry, and the space in "b c" stays part of the name.
    EXPECT_EQ(PathsBelowRoot(L"C:\\a\\b c\\d\\"), (Paths{L"C:\\a", L"C:\\a\\b c", L"C:\\a\\b c\\d"}));
    EXPECT_EQ(PathsBelowRoot(L"\\\\?\\C:\\a\\b"), (Paths{L"\\\\?\\C:\\a", L"\\\\?\\C:\\a\\b"}));
    // The share belongs to the root, so only the folder under it is listed. A bare root or a
    // relative path gives none.
    EXPECT_EQ(PathsBelowRoot(L"\\\\server\\share\\a"), (Paths{L"\\\\server\\share\\a"}));
    EXPECT_EQ(PathsBelowRoot(L"C:\\"), Paths{});
    EXPECT_EQ(PathsBelowRoot(L"relative\\a"), Paths{});
}

TEST(FinalPath, FinalPathOfAnOpenFolder)
{
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    // Not System32, which a 32-bit process finds redirected to SysWOW64.
    const std::wstring fonts = std::wstring(windows) + L"\\Fonts";
    // Opened in the \\?\ form and in upper case, it is reported in its own.
    std::wstring upper = L"\\\\?\\" + fonts;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    const UniqueFileHandle folder = OpenWithoutFollowing(upper, FILE_READ_ATTRIBUTES);
    ASSERT_TRUE(folder);
    const std::optional<std::wstring> finalPath = FinalPathOf(folder.Get());
    ASSERT_TRUE(finalPath);
    EXPECT_EQ(CompareStringOrdinal(finalPath->c_str(), -1, fonts.c_str(), -1, TRUE), CSTR_EQUAL)
        << testing::PrintToString(*finalPath);
    EXPECT_NE(AttributesOf(folder.Get()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    const UniqueFileHandle again = OpenWithoutFollowing(fonts, FILE_READ_ATTRIBUTES);
    // Two spellings of the same folder open the same object, while the Windows folder above it is
    // a different one.
    EXPECT_TRUE(SameObject(folder.Get(), again.Get()));
    const UniqueFileHandle other = OpenWithoutFollowing(windows, FILE_READ_ATTRIBUTES);
    ASSERT_TRUE(other);
    EXPECT_FALSE(SameObject(folder.Get(), other.Get()));
}
} // namespace
