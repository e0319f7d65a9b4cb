/*
 * Checks CreateDirectoryTree, which makes each missing folder along a path and reports whether it
 * succeeded. The cases cover scratch folders, paths without a drive, a drive letter with nothing
 * behind it, and a path that runs through a file.
 */
#include "system/DirectoryTree.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// A drive letter with nothing behind it.
std::wstring UnusedDrive()
{
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter)
    {
        // Bit 0 of GetLogicalDrives stands for A, so Q is bit 16. An empty result means every
        // letter from Q to Y is in use.
        if ((drives & (1u << (letter - L'A'))) == 0)
            return std::wstring(1, letter) + L":";
    }
    return {};
}

TEST(CreateDirectoryTree, CreatesEveryMissingLevel)
{
    const ScratchFolder scratch;
    const std::wstring a = scratch.Path() + L"\\a";
    EXPECT_TRUE(CreateDirectoryTree(a + L"\\b\\c"));
    EXPECT_TRUE(IsDirectory(a));
    EXPECT_TRUE(IsDirectory(a + L"\\b"));
    EXPECT_TRUE(IsDirectory(a + L"\\b\\c"));

    // Asking again for a tree that exists, or adding a sibling to it, still succeeds.
    EXPECT_TRUE(CreateDirectoryTree(a + L"\\b\\c"));
    EXPECT_TRUE(CreateDirectoryTree(a + L"\\b\\d"));
    EXPECT_TRUE(IsDirectory(a + L"\\b\\d"));
}

TEST(CreateDirectoryTree, AcceptsAFinalBackslash)
{
    const ScratchFolder scratch;
    EXPECT_TRUE(CreateDirectoryTree(scratch.Path() + L"\\x\\y\\"));
    EXPECT_TRUE(IsDirectory(scratch.Path() + L"\\x\\y"));
}

TEST(CreateDirectoryTree, FailsWithoutADrive)
{
    EXPECT_FALSE(CreateDirectoryTree(L""));
    EXPECT_FALSE(CreateDirectoryTree(L"\\"));
    EXPECT_FALSE(CreateDirectoryTree(L"relative"));

    const std::wstring drive = UnusedDrive();
    ASSERT_FALSE(drive.empty());
    // A well-formed path on a drive that does not exist fails.
    EXPECT_FALSE(CreateDirectoryTree(drive + L"\\a\\b"));
}

TEST(CreateDirectoryTree, FailsBelowAFile)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Path() + L"\\file";
    WriteEmptyFile(file);
    EXPECT_FALSE(CreateDirectoryTree(file + L"\\sub\\leaf"));
    // Nothing is created on the way, not even the first level under the file.
    EXPECT_FALSE(FileExists(file + L"\\sub"));
}
} // namespace
