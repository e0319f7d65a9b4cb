/*
 * Checks the helpers that place downloads: FullDownloadUri joins a relative URI to the root URI,
 * DownloadTargetPath puts a relative file path under the setup folder, ParentFolder and RootUriOf
 * cut at the last separator, and SameDownloadUri decides whether two URIs name the same file. Each
 * test feeds fixed strings and compares the results exactly.
 */
#include "commands/download/DownloadPaths.h"

#include <gtest/gtest.h>

namespace
{
struct UriCase
{
    const wchar_t* uri;
    const wchar_t* full;
};

class FullUri : public testing::TestWithParam<UriCase>
{
};

TEST_P(FullUri, AbsoluteStaysRelativeIsAppendedToTheRoot)
{
    EXPECT_EQ(FullDownloadUri(L"http://host/setup/", GetParam().uri), GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullUri,
    testing::Values(UriCase{L"http://other/a.msi", L"http://other/a.msi"},
                    UriCase{L"https://other/a.msi", L"https://other/a.msi"},
                    UriCase{L"file://server/share/a.msi", L"file://server/share/a.msi"},
                    UriCase{L"a.msi", L"http://host/setup/a.msi"},
                    UriCase{L"sub/a.msi", L"http://host/setup/sub/a.msi"},
                    // Schemes are compared exactly: capitals make a relative URI.
                    UriCase{L"HTTP://other/a.msi", L"http://host/setup/HTTP://other/a.msi"},
                    UriCase{L"ftp://other/a.msi", L"http://host/setup/ftp://other/a.msi"}));

// Without a root the relative URI is returned unchanged.
TEST(FullUri, RelativeWithoutRootStaysAsItIs)
{
    EXPECT_EQ(FullDownloadUri(L"", L"a.msi"), L"a.msi");
}

// A file path, whether it was already expanded from a special folder, and the expected target
// under "C:\setup\".
struct TargetCase
{
    const wchar_t* path;
    bool expanded;
    const wchar_t* target;
};

class TargetPath : public testing::TestWithParam<TargetCase>
{
};

TEST_P(TargetPath, DriveShareOrSpecialFolderStaysElseSetupDirectory)
{
    EXPECT_EQ(DownloadTargetPath(L"C:\\setup\\", GetParam().path, GetParam().expanded), GetParam().target);
}

// A drive letter or a "\\" share keeps the path, and an expanded path stays even when relative; a
// single leading backslash is appended as it is, giving a doubled backslash.
INSTANTIATE_TEST_SUITE_P(Cases, TargetPath,
                         testing::Values(TargetCase{L"a.msi", false, L"C:\\setup\\a.msi"},
                                         TargetCase{L"sub\\a.msi", false, L"C:\\setup\\sub\\a.msi"},
                                         TargetCase{L"D:\\x\\a.msi", false, L"D:\\x\\a.msi"},
                                         TargetCase{L"\\\\server\\share\\a.msi", false,
                                                    L"\\\\server\\share\\a.msi"},
                                         TargetCase{L"\\single\\a.msi", false, L"C:\\setup\\\\single\\a.msi"},
                                         TargetCase{L"expanded\\a.msi", true, L"expanded\\a.msi"}));

TEST(ParentFolder, IsThePartBeforeTheLastBackslash)
{
    EXPECT_EQ(ParentFolder(L"C:\\a\\b\\c.bin"), L"C:\\a\\b");
    // Without a backslash there is no parent, so the result is empty.
    EXPECT_EQ(ParentFolder(L"c.bin"), L"");
}

TEST(RootUriOf, KeepsTheFolderOfTheUrlWithItsSlash)
{
    EXPECT_EQ(RootUriOf(L"https://host/setup/Script.tvxdat"), L"https://host/setup/");
    EXPECT_EQ(RootUriOf(L"https://host/"), L"https://host/");
    // Without any slash only "/" is left.
    EXPECT_EQ(RootUriOf(L"Script.tvxdat"), L"/");
    // The root URI followed by a relative URI names a file beside the script.
    EXPECT_EQ(FullDownloadUri(RootUriOf(L"http://h/s/Script.tvxdat"), L"a.msi"), L"http://h/s/a.msi");
}
TEST(SameDownloadUri, MatchesTheWholeUriOrAPathEnding)
{
    struct Case
    {
        const wchar_t* first;
        const wchar_t* second;
        bool same;
    };
    const Case cases[] = {
        {L"http://host/a.msi", L"http://host/a.msi", true},
        {L"http://host/dir/a.msi", L"a.msi", true},
        {L"a.msi", L"http://host/dir/a.msi", true},
        {L"http://host/dir/a.msi", L"dir/a.msi", true},
        {L"http://host/dir/a.msi", L"/a.msi", true},
        {L"C:\\Media\\a.msi", L"a.msi", true},
        {L"http://host/data.msi", L"a.msi", false},
        {L"http://host/a.msi", L"http://host/b.msi", false},
        {L"http://host/a.msi", L"A.msi", false},
        {L"http://host/a.msi", L"", false},
        {L"", L"", false},
    };
    for (const Case& c : cases)
    {
        // Names the failing pair, since all rows run in one test.
        SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
        EXPECT_EQ(SameDownloadUri(c.first, c.second), c.same);
    }
}

} // namespace
