// The folder the permission command works on, decided on as it really is: links anywhere on its path,
// other spellings of the same folder, and a folder swapped for a link after the check.
#include "commands/permissions/JudgedFolder.h"

#include "support/HostLink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring ShortName(const std::wstring& path)
{
    wchar_t shortName[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), shortName, MAX_PATH);
    return length > 0 && length < MAX_PATH ? shortName : L"";
}

class JudgedFolderTest : public testing::Test
{
  protected:
    JudgedFolderTest() : m_folder(m_scratch.File(L"Install Folder"))
    {
        CreateDirectoryW(m_folder.c_str(), nullptr);
    }

    ScratchFolder m_scratch;
    std::wstring m_folder;
};

TEST_F(JudgedFolderTest, AFolderInEverySpellingIsTheSameFolder)
{
    const std::wstring shortName = ShortName(m_folder);
    ASSERT_FALSE(SamePath(shortName, m_folder)) << "no short name to test with";
    for (const std::wstring& spelling : {m_folder, m_folder + L"\\", L"\\\\?\\" + m_folder, shortName})
    {
        const JudgedFolder checked(spelling, SystemKnownFolders());
        EXPECT_EQ(checked.Refusal(), L"") << testing::PrintToString(spelling);
        EXPECT_TRUE(SamePath(checked.FinalPath(), m_folder)) << testing::PrintToString(checked.FinalPath());
        EXPECT_EQ(checked.CheckAgain(), L"");
    }
}

TEST_F(JudgedFolderTest, ALinkAnywhereOnThePathIsRefused)
{
    CreateDirectoryW((m_folder + L"\\Sub").c_str(), nullptr);
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const HostLink toFolder(L"folder", m_folder);
    const HostLink toScratch(L"scratch", m_scratch.Path());
    const HostLink toWindows(L"windows", windows);
    for (const std::wstring& path :
         {toFolder.Path(), toFolder.Path() + L"\\Sub", toScratch.Path() + L"\\Install Folder",
          toWindows.Path() + L"\\system32", L"\\\\?\\" + toScratch.Path() + L"\\Install Folder"})
    {
        const JudgedFolder checked(path, KnownFolders{});
        EXPECT_NE(checked.Refusal().find(L"is a link"), std::wstring::npos)
            << testing::PrintToString(path) << " " << testing::PrintToString(checked.Refusal());
        EXPECT_NE(checked.CheckAgain(), L"");
    }
}

// Windows does not let a folder that is held open be renamed; Wine does, and so shows that the second
// check before takeown.exe catches a folder swapped for a link after the first.
TEST_F(JudgedFolderTest, AFolderSwappedForALinkAfterTheCheckIsRefusedTheSecondTime)
{
    const std::wstring swapped = std::wstring(kHostLinkRoot) + L"swapped";
    CreateDirectoryW(kHostLinkRoot, nullptr);
    RemoveDirectoryW(swapped.c_str()); // left by an earlier run; never follows a link
    ASSERT_TRUE(CreateDirectoryW(swapped.c_str(), nullptr));
    const JudgedFolder checked(swapped, KnownFolders{});
    ASSERT_EQ(checked.Refusal(), L"");
    const std::wstring movedAway = m_scratch.File(L"moved away");
    if (!MoveFileW(swapped.c_str(), movedAway.c_str()))
    {
        // As on Windows: the folder cannot be swapped at all.
        EXPECT_EQ(checked.CheckAgain(), L"");
        return;
    }
    const HostLink link(L"swapped", m_folder);
    EXPECT_NE(checked.CheckAgain(), L"");
}

TEST_F(JudgedFolderTest, SystemFoldersAreRefusedByTheirFinalPath)
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const JudgedFolder checked(L"\\\\.\\" + std::wstring(system), SystemKnownFolders());
    EXPECT_NE(checked.Refusal(), L"");
    EXPECT_NE(checked.CheckAgain(), L"");
}
} // namespace
