// Which folders the permission command refuses to change, decided on a final path, with the known
// folders given by the test.
#include "commands/permissions/FolderRefusal.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{
const KnownFolders Known{
    {L"C:\\Windows"},
    {L"C:\\Program Files", L"\\\\?\\C:\\Program Files (x86)\\", L"C:\\ProgramData", L"C:\\Users", L""}};

struct RefusalCase
{
    const wchar_t* finalPath;
    bool refused;
};

TEST(FolderRefusal, RefusesRootsSystemFoldersAndUnknownPlaces)
{
    const RefusalCase cases[] = {
        // Roots of drives and shares, in every form Windows reports them.
        {L"\\\\?\\C:\\", true},
        {L"C:\\", true},
        {L"C:", true},
        {L"\\\\?\\D:\\", true},
        {L"\\\\?\\UNC\\server\\share", true},
        {L"\\\\?\\UNC\\server\\share\\", true},
        {L"\\\\server\\share", true},
        {L"\\\\?\\UNC\\server\\share\\Solmar", false},
        // The Windows folder and everything below it.
        {L"\\\\?\\C:\\Windows", true},
        {L"\\\\?\\c:\\WINDOWS\\", true},
        {L"\\\\?\\C:\\windows\\system32", true},
        {L"\\\\.\\C:\\Windows\\System32\\drivers", true},
        {L"C:\\Windows\\Fonts", true},
        {L"\\\\?\\C:\\WindowsApps", false},
        {L"\\\\?\\C:\\Windows.old", false},
        // Program Files, ProgramData and Users themselves, but not the folders in them.
        {L"\\\\?\\C:\\Program Files", true},
        {L"\\\\?\\C:\\program files (x86)\\", true},
        {L"\\\\?\\C:\\ProgramData", true},
        {L"\\\\?\\C:\\Users", true},
        {L"\\\\?\\C:\\users\\", true},
        {L"\\\\?\\C:\\Program Files\\Solmar", false},
        {L"\\\\?\\C:\\Program Files (x86)\\Solmar", false},
        {L"\\\\?\\C:\\ProgramData\\Solmar", false},
        {L"\\\\?\\C:\\Users\\u", false},
        {L"\\\\?\\C:\\Users\\u\\j\\System32", false},
        {L"\\\\?\\D:\\Program Files", false},
        {L"C:\\Solmar", false},
        // No final path, or one on a volume without a drive letter.
        {L"", true},
        {L"\\\\?\\Volume{0b1c3d5e-0000-0000-0000-100000000000}\\Solmar", true},
        {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\Solmar", true},
    };
    for (const RefusalCase& c : cases)
        EXPECT_EQ(!RefusalReason(c.finalPath, Known).empty(), c.refused)
            << testing::PrintToString(c.finalPath);
}

TEST(FolderRefusal, KnownFoldersOfThisSystemAreRefused)
{
    const KnownFolders known = SystemKnownFolders();
    ASSERT_FALSE(known.refusedTrees.empty());
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_FALSE(RefusalReason(std::wstring(windows) + L"\\System32", known).empty());
    for (const std::wstring& folder : known.refusedOnly)
    {
        if (!folder.empty())
        {
            EXPECT_FALSE(RefusalReason(folder, known).empty()) << testing::PrintToString(folder);
        }
    }
    EXPECT_TRUE(RefusalReason(L"C:\\Solmar", known).empty());
}
} // namespace
