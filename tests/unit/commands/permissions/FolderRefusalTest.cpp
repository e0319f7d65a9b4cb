// Which folders the permission command refuses to change, on facts given by the test.
#include "commands/permissions/FolderRefusal.h"

#include <gtest/gtest.h>

namespace
{
FolderFacts Facts(const std::wstring& folder, const std::wstring& volumeRoot = L"C:\\",
                  DWORD attributes = FILE_ATTRIBUTE_DIRECTORY)
{
    FolderFacts facts;
    facts.folder = folder;
    facts.volumeRoot = volumeRoot;
    facts.attributes = attributes;
    facts.refusedTrees = {L"C:\\windows", L"C:\\windows\\system32"};
    facts.refusedOnly = {L"C:\\Program Files (x86)", L"C:\\Program Files", L""};
    return facts;
}

struct RefusalCase
{
    FolderFacts facts;
    bool refused;
};

TEST(FolderRefusal, RefusesSystemPlacesAndLinksOnly)
{
    const RefusalCase cases[] = {
        {Facts(L"C:\\"), true},
        {Facts(L"C:"), true},
        {Facts(L"D:\\", L"D:\\"), true},
        {Facts(L"\\\\server\\share\\", L"\\\\server\\share\\"), true},
        {Facts(L"C:\\Windows"), true},
        {Facts(L"c:\\WINDOWS\\"), true},
        {Facts(L"C:\\windows\\Fonts"), true},
        {Facts(L"C:\\windows\\system32\\drivers"), true},
        {Facts(L"C:\\Program Files"), true},
        {Facts(L"C:\\program files (x86)\\"), true},
        {Facts(L"C:\\Solmar", L"C:\\", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), true},
        {Facts(L"C:\\Program Files\\Solmar"), false},
        {Facts(L"C:\\Program Files (x86)\\Solmar\\"), false},
        {Facts(L"C:\\WindowsApps"), false},
        {Facts(L"C:\\Solmar"), false},
        {Facts(L"C:\\Solmar", L""), false},
        {Facts(L"D:\\Data\\Solmar", L"D:\\Data\\"), false}, // a volume mounted in a folder: its subfolder
        {Facts(L"D:\\Data", L"D:\\Data\\"), true},
    };
    for (const RefusalCase& c : cases)
        EXPECT_EQ(!RefusalReason(c.facts).empty(), c.refused) << testing::PrintToString(c.facts.folder);
}
} // namespace
