// `validate-folder-permissions` run by the test build of the program (Program::WithSeams). Wine keeps no
// folder DACL, so the folder's descriptor is stood in for by the folder-security seam (a file of SDDL
// text), and takeown.exe, which Wine lacks, by a fixture placed into the system folder for the test that
// needs it. Links are Unix links made from the host side (HostLink), the kind Wine shows as reparse points.
#include "CurrentUserSid.h"
#include "HostLink.h"
#include "RunRecords.h"
#include "TakeownInSystemFolder.h"

#include "platform/UniqueHandle.h"

#include <sddl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
// Wrong in both ways: SYSTEM may only read, and the folder belongs to the Users group.
constexpr wchar_t BadDescriptor[] = L"O:BUD:(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;SY)";

std::wstring FolderOf(int csidl)
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

class FolderPermissions : public testing::Test
{
  protected:
    FolderPermissions()
        : sandbox(L"FolderPermissions", e2e::Program::WithSeams), folder(sandbox.Folder() + L"Install Dir"),
          standIn(sandbox.Folder() + L"descriptor.sddl"), takeownRecord(sandbox.Folder() + L"takeown.txt")
    {
        sandbox.SetProductKeyPresent();
        std::filesystem::create_directories(folder);
    }

    e2e::RunResult Run(const std::wstring& line, const std::wstring& unelevatedBy = L"")
    {
        sandbox.WriteScript(e2e::kDiscScript, {line});
        e2e::RunOptions options;
        options.environment = {{L"PAVEX_SEAM_FOLDER_SECURITY", standIn},
                               {L"PAVEX_TAKEOWN_RECORD", takeownRecord},
                               {L"PAVEX_TAKEOWN_EXIT_CODE", L"0"}};
        if (unelevatedBy.empty())
            return sandbox.Run(options);
        return e2e::RunProgram(L"\"" + unelevatedBy + L"\" \"" + sandbox.ExePath() + L"\"", options);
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
    std::wstring takeownRecord;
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

// An elevated process gives the folder to the Administrators group (/A), never to the user's own account;
// a process without administrator rights can only take it for its user. takeown.exe gets the folder's
// final path, in its own spelling.
TEST_F(FolderPermissions, ABadFolderGetsItsDaclRepairedAndItsOwnerTaken)
{
    const TakeownInSystemFolder takeown;
    struct Case
    {
        const char* name;
        bool unelevated;
        const char* ownerSwitch;
    };
    for (const Case& c : {Case{"administrator", false, " /A"}, Case{"restricted token", true, ""}})
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(takeownRecord);
        SetDescriptor(BadDescriptor);
        EXPECT_TRUE(
            e2e::EndedWith(Run(L"validate-folder-permissions|folder=" + sandbox.Folder() + L"INSTALL DIR\\",
                               c.unelevated ? e2e::RunUnelevatedExePath() : L""),
                           0));
        EXPECT_EQ(JournalResult(), L"success");
        const std::wstring written = Descriptor();
        // The owner is kept; the DACL is written protected from inheritance.
        EXPECT_EQ(written.substr(0, 4), L"O:BU") << e2e::Narrow(written);
        EXPECT_NE(written.find(L"D:P"), std::wstring::npos) << e2e::Narrow(written);
        EXPECT_TRUE(
            e2e::LogHas(sandbox, L"New DACL successfully set on '" + sandbox.Folder() + L"INSTALL DIR\\'."));
        EXPECT_EQ(e2e::ReadFileBytes(takeownRecord),
                  "takeown.exe /F \"" + e2e::Narrow(folder) + "\"" + c.ownerSwitch + " /R /D N\r\n");
        EXPECT_TRUE(e2e::LogHas(sandbox, L"'takeown.exe' returned exit code 0."));
    }
}

// What an elevated repair leaves behind counts as owned: the next run does not take ownership again.
TEST_F(FolderPermissions, AFolderOwnedByTheAdministratorsGroupIsGood)
{
    const TakeownInSystemFolder takeown;
    SetDescriptor(L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    EXPECT_TRUE(e2e::EndedWith(Run(L"validate-folder-permissions|folder=" + folder), 0));
    EXPECT_EQ(JournalResult(), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Install Directory is owned by the Administrators group."));
    EXPECT_FALSE(std::filesystem::exists(takeownRecord));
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

// Folders that are refused whatever their descriptor says: reached through a link, or a system folder in
// another spelling. Each is refused before anything is read or written: the descriptor stays as it was
// and takeown.exe never starts.
enum class LinkTo
{
    Nothing,
    WindowsFolder,
    Sandbox,
    InstallFolder,
};

struct Places
{
    std::wstring link;    // the link the case made, if any
    std::wstring sandbox; // ends with a backslash
};

struct RefusedCase
{
    const char* name;
    LinkTo link;
    std::wstring (*folder)(const Places&);
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::wstring ShortName(const std::wstring& path)
{
    wchar_t shortName[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), shortName, MAX_PATH);
    return length > 0 && length < MAX_PATH ? shortName : L"";
}

class RefusedFolder : public FolderPermissions, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedFolder, IsRefusedWithNothingChanged)
{
    const RefusedCase& c = GetParam();
    const TakeownInSystemFolder takeown;
    std::unique_ptr<HostLink> link;
    switch (c.link)
    {
    case LinkTo::Nothing:
        break;
    case LinkTo::WindowsFolder:
        link = std::make_unique<HostLink>(L"windows", FolderOf(CSIDL_WINDOWS));
        break;
    case LinkTo::Sandbox:
        link = std::make_unique<HostLink>(L"sandbox", sandbox.Folder());
        break;
    case LinkTo::InstallFolder:
        link = std::make_unique<HostLink>(L"install", folder);
        break;
    }
    const std::wstring refused = c.folder({link ? link->Path() : L"", sandbox.Folder()});
    ASSERT_FALSE(refused.empty());
    SetDescriptor(BadDescriptor);

    EXPECT_TRUE(e2e::EndedWith(Run(L"validate-folder-permissions|folder=" + refused), 0));
    EXPECT_EQ(JournalResult(), L"failure");
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"Refusing to change the permissions or the owner of '" + refused + L"'"));
    EXPECT_EQ(Descriptor(), BadDescriptor);
    EXPECT_FALSE(std::filesystem::exists(takeownRecord)) << "takeown.exe was started";
}

INSTANTIATE_TEST_SUITE_P(
    LinksAndSpellings, RefusedFolder,
    testing::Values(RefusedCase{"a link to the Windows folder on a middle component", LinkTo::WindowsFolder,
                                [](const Places& p) { return p.link + L"\\system32"; }},
                    RefusedCase{"a link to a folder of the user on a middle component", LinkTo::Sandbox,
                                [](const Places& p) { return p.link + L"\\Install Dir"; }},
                    RefusedCase{"a link as the folder", LinkTo::InstallFolder,
                                [](const Places& p) { return p.link; }},
                    RefusedCase{"the system folder with the long-path prefix", LinkTo::Nothing,
                                [](const Places&) { return L"\\\\?\\" + FolderOf(CSIDL_SYSTEM); }},
                    RefusedCase{"the Windows folder with the device prefix", LinkTo::Nothing,
                                [](const Places&) { return L"\\\\.\\" + FolderOf(CSIDL_WINDOWS); }},
                    RefusedCase{"Program Files by its short name", LinkTo::Nothing,
                                [](const Places&)
                                {
                                    const std::wstring programFiles = FolderOf(CSIDL_PROGRAM_FILES);
                                    const std::wstring shortName = ShortName(programFiles);
                                    // Wine gives short names; a test that got the long one back would prove
                                    // nothing.
                                    return shortName != programFiles ? shortName : std::wstring();
                                }},
                    RefusedCase{"Program Files by its short name with the long-path prefix", LinkTo::Nothing,
                                [](const Places&)
                                {
                                    const std::wstring shortName = ShortName(FolderOf(CSIDL_PROGRAM_FILES));
                                    return shortName.empty() ? shortName : L"\\\\?\\" + shortName;
                                }}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return "Case" + std::to_string(info.index); });
} // namespace
