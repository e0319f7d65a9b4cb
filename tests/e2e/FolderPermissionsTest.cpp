// `validate-folder-permissions` run by the test build of the program (Program::WithSeams). Wine keeps no
// folder DACL, so the folder's descriptor is stood in for by the folder-security seam (a file of SDDL
// text), and takeown.exe, which Wine lacks, by a fixture placed into the system folder for the test that
// needs it.
#include "CurrentUserSid.h"
#include "RunRecords.h"
#include "TakeownInSystemFolder.h"

#include "platform/UniqueHandle.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class FolderPermissions : public testing::Test
{
  protected:
    FolderPermissions()
        : sandbox(L"FolderPermissions", e2e::Program::WithSeams), folder(sandbox.Folder() + L"Install Dir"),
          standIn(sandbox.Folder() + L"descriptor.sddl")
    {
        sandbox.SetProductKeyPresent();
        std::filesystem::create_directories(folder);
    }

    e2e::RunResult Run(const std::wstring& line,
                       std::vector<std::pair<std::wstring, std::wstring>> environment = {})
    {
        environment.emplace_back(L"PAVEX_SEAM_FOLDER_SECURITY", standIn);
        sandbox.WriteScript(e2e::kDiscScript, {line});
        e2e::RunOptions options;
        options.environment = std::move(environment);
        return sandbox.Run(options);
    }
    void SetDescriptor(const std::wstring& sddl) const { e2e::WriteFileBytes(standIn, e2e::Narrow(sddl)); }
    std::wstring Descriptor() const { return e2e::Widen(e2e::ReadFileBytes(standIn).value_or("")); }
    static std::wstring JournalResult()
    {
        const auto journal = e2e::ReadScript(e2e::DiscScriptJournalPath());
        return journal && journal->size() == 1 ? e2e::LineField(journal->front(), L"result")
                                               : L"(no journal)";
    }

    e2e::Sandbox sandbox;
    std::wstring folder;
    std::wstring standIn;
};

TEST_F(FolderPermissions, AMissingFolderIsPassedOver)
{
    EXPECT_TRUE(
        e2e::EndedWith(Run(L"validate-folder-permissions|folder=" + sandbox.Folder() + L"Missing"), 0));
    EXPECT_EQ(JournalResult(), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Direcotry '" + sandbox.Folder() + L"Missing' not found."));
}

TEST_F(FolderPermissions, AGoodFolderIsLeftAsItIs)
{
    const std::wstring good = L"O:" + CurrentUserSid() + L"D:(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)";
    SetDescriptor(good);
    EXPECT_TRUE(e2e::EndedWith(Run(L"validate-folder-permissions|folder=" + folder), 0));
    EXPECT_EQ(JournalResult(), L"success");
    EXPECT_EQ(Descriptor(), good);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Permissions are good."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Install Directory ownership is good."));
    // The accounts are named by the system's lookup of their well-known SIDs.
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Successfully loaded SID for account 'BUILTIN\\Administrators'."));
}

TEST_F(FolderPermissions, ABadFolderGetsItsDaclRepairedAndItsOwnerTaken)
{
    const TakeownInSystemFolder takeown;
    const std::wstring record = sandbox.Folder() + L"takeown.txt";
    // SYSTEM may only read; the folder belongs to the Users group.
    SetDescriptor(L"O:BUD:(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;SY)");
    EXPECT_TRUE(e2e::EndedWith(Run(L"validate-folder-permissions|folder=" + folder + L"\\",
                                   {{L"PAVEX_TAKEOWN_RECORD", record}, {L"PAVEX_TAKEOWN_EXIT_CODE", L"0"}}),
                               0));
    EXPECT_EQ(JournalResult(), L"success");
    const std::wstring written = Descriptor();
    // The owner is kept; the DACL is written protected from inheritance.
    EXPECT_EQ(written.substr(0, 4), L"O:BU") << e2e::Narrow(written);
    EXPECT_NE(written.find(L"D:P"), std::wstring::npos) << e2e::Narrow(written);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"New DACL successfully set on '" + folder + L"\\'."));
    EXPECT_EQ(e2e::ReadFileBytes(record), "takeown.exe /F \"" + e2e::Narrow(folder) + "\" /R /D N\r\n");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"'takeown.exe' returned exit code 0."));
}

TEST_F(FolderPermissions, ADriveRootIsRefused)
{
    SetDescriptor(L"O:" + CurrentUserSid() + L"D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    EXPECT_TRUE(e2e::EndedWith(Run(L"validate-folder-permissions|folder=C:\\"), 0));
    EXPECT_EQ(JournalResult(), L"failure");
    EXPECT_TRUE(e2e::LogHas(sandbox,
                            L"Refusing to change the permissions or the owner of 'C:\\': it is the root of "
                            L"a drive."));
}
} // namespace
