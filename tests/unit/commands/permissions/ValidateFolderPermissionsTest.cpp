// The command on a real folder whose descriptor is stood in for by the folder-security seam (Wine keeps
// no folder DACL): the checks, the repair written back, the refusals and the results.
#include "commands/permissions/ValidateFolderPermissions.h"

#include "AcesFromSddl.h"
#include "commands/CommandTable.h"
#include "commands/permissions/AceList.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "platform/UniqueHandle.h"
#include "support/CurrentUserSid.h"
#include "support/HostLink.h"
#include "support/ScratchFolder.h"
#include "support/TakeownInSystemFolder.h"

#include <sddl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Ascii(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

bool IsProtected(const std::wstring& sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    const UniqueLocalMemory memory(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    return (control & SE_DACL_PROTECTED) != 0;
}

class ValidateFolderPermissions : public testing::Test
{
  protected:
    ValidateFolderPermissions()
        : m_folderPath(m_scratch.File(L"Install Dir")),
          m_standIn(m_scratch.File(L"descriptor.sddl")), m_paths{m_scratch.File(L"in.tvxdat"),
                                                                 m_scratch.File(L"out.tvxdat")}
    {
        CreateDirectoryW(m_folderPath.c_str(), nullptr);
        m_engine.folders.working = m_scratch.Path() + L"\\";
        SetEnvironmentVariableW(L"PAVEX_SEAM_FOLDER_SECURITY", m_standIn.c_str());
        // A normal instance hands a folder it cannot repair to an elevated copy of the program; in a test
        // process that copy would be the test program itself, so its start fails as a cancelled prompt.
        SetEnvironmentVariableW(L"PAVEX_SEAM_ELEVATION_CANCELLED", L"1");
    }
    ~ValidateFolderPermissions() override
    {
        SetEnvironmentVariableW(L"PAVEX_SEAM_FOLDER_SECURITY", nullptr);
        SetEnvironmentVariableW(L"PAVEX_SEAM_ELEVATION_CANCELLED", nullptr);
    }

    void SetDescriptor(const std::wstring& sddl) const { WriteBytes(m_standIn, Ascii(sddl)); }
    std::wstring Descriptor() const
    {
        const std::string bytes = ReadBytes(m_standIn);
        return std::wstring(bytes.begin(), bytes.end());
    }

    int Run(const std::wstring& lineText, std::wstring* result = nullptr)
    {
        ScriptRun run(m_engine, m_paths, m_seams);
        ScriptLine line(lineText);
        const int code = RunCommandValidateFolderPermissions(run, line);
        if (result != nullptr)
            *result = line.Get(L"result");
        return code;
    }

    std::wstring OwnedByMe(const std::wstring& dacl) const { return L"O:" + CurrentUserSid() + dacl; }

    ScratchFolder m_scratch;
    std::wstring m_folderPath;
    std::wstring m_standIn;
    SetupEngine m_engine;
    ScriptPaths m_paths;
    ProcessorSeams m_seams{CommandTable()};
};

TEST_F(ValidateFolderPermissions, AGoodFolderPassesUnchanged)
{
    const std::wstring good = OwnedByMe(L"D:(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)");
    SetDescriptor(good);
    std::wstring result;
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath, &result), 0);
    EXPECT_EQ(result, L"success");
    EXPECT_EQ(Descriptor(), good);
}

// Without a DACL everyone has full control (Wine reads "D:NO_ACCESS_CONTROL" as an empty DACL, so the
// null DACL is shown by a descriptor without any).
TEST_F(ValidateFolderPermissions, NoDaclGrantsEveryoneFullControlAndStays)
{
    const std::wstring open = OwnedByMe(L"");
    SetDescriptor(open);
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath), 0);
    EXPECT_EQ(Descriptor(), open);
}

TEST_F(ValidateFolderPermissions, ARelativeFolderIsTakenFromTheWorkingFolder)
{
    SetDescriptor(OwnedByMe(L"D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"));
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=Install Dir"), 0);
}

TEST_F(ValidateFolderPermissions, OnlyTheBadAccountIsRepairedAndTheDaclIsWrittenProtected)
{
    SetDescriptor(OwnedByMe(L"D:(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;SY)(A;OICIID;0x1200a9;;;BU)"));
    std::wstring result;
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath, &result), 0);
    EXPECT_EQ(result, L"success");
    const std::wstring written = Descriptor();
    EXPECT_TRUE(IsProtected(written)) << testing::PrintToString(written);
    EXPECT_EQ(AcesOf(written),
              AcesOf(L"D:(A;OICI;FA;;;BA)(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(A;OICIID;0x1200a9;;;BU)"))
        << testing::PrintToString(written);
    EXPECT_NE(written.find(L"O:" + CurrentUserSid()), std::wstring::npos); // the owner stays
}

TEST_F(ValidateFolderPermissions, BothAccountsAreRepairedAndTheRepairVerifiesGood)
{
    SetDescriptor(OwnedByMe(L"D:(D;;FA;;;SY)(A;OICIID;0x1200a9;;;BU)"));
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath), 0);
    const std::wstring repaired = Descriptor();
    EXPECT_EQ(
        AcesOf(repaired),
        AcesOf(L"D:(A;;FA;;;BA)(A;OICIIO;GA;;;BA)(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(A;OICIID;0x1200a9;;;BU)"));
    // A second run finds nothing to repair.
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath), 0);
    EXPECT_EQ(Descriptor(), repaired);
}

// Failures of a normal instance go to the elevated copy; an elevated instance fails with 2.
struct FailureCase
{
    const char* description;
    const wchar_t* descriptor; // %ME% stands for the current user's SID
    bool writeFails;           // the stand-in is held open, so the repair's write fails
    bool elevated;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.description << (c.elevated ? " (elevated)" : "");
}

class ValidateFolderPermissionsFailure : public ValidateFolderPermissions,
                                         public testing::WithParamInterface<FailureCase>
{
};

TEST_P(ValidateFolderPermissionsFailure, FailsWithTwo)
{
    const FailureCase& c = GetParam();
    std::wstring descriptor = c.descriptor;
    if (const size_t me = descriptor.find(L"%ME%"); me != std::wstring::npos)
        descriptor.replace(me, 4, CurrentUserSid());
    SetDescriptor(descriptor);
    UniqueFileHandle held;
    if (c.writeFails)
        held.Reset(CreateFileW(m_standIn.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr));
    m_engine.process.elevatedCopy = c.elevated;
    std::wstring result;
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath, &result), 2);
    EXPECT_EQ(result, L"failure");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ValidateFolderPermissionsFailure,
    testing::Values(FailureCase{"unreadable descriptor", L"not a descriptor", false, false},
                    FailureCase{"unreadable descriptor", L"not a descriptor", false, true},
                    FailureCase{"repair not written", L"O:%ME%D:(A;OICI;FA;;;BA)", true, false},
                    FailureCase{"repair not written", L"O:%ME%D:(A;OICI;FA;;;BA)", true, true}));

TEST_F(ValidateFolderPermissions, MissingFolderOrParameterSucceedsWithoutChecking)
{
    SetDescriptor(L"not a descriptor");
    std::wstring result;
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_scratch.File(L"missing"), &result), 0);
    EXPECT_EQ(result, L"success");
    EXPECT_EQ(Run(L"validate-folder-permissions"), 0);
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=%NoSuchFolder%\\x"), 0);
}

TEST_F(ValidateFolderPermissions, ATargetThatIsAFolderPassesTheOwnerCheck)
{
    CreateDirectoryW((m_folderPath + L"\\sub").c_str(), nullptr);
    SetDescriptor(L"O:S-1-5-32-545D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"); // owned by Users
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath + L"|target=sub"), 0);
}

TEST_F(ValidateFolderPermissions, SystemFoldersAndDriveRootsAreRefused)
{
    // The stand-in would let every check pass: the refusal comes first.
    SetDescriptor(OwnedByMe(L"D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"));
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    wchar_t programFiles[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles);
    for (const std::wstring& folder : {std::wstring(L"C:\\"), std::wstring(windows), std::wstring(system),
                                       std::wstring(windows) + L"\\Fonts", std::wstring(programFiles) + L"\\",
                                       std::wstring(L"%System%"), std::wstring(L"%ProgramFiles%")})
    {
        std::wstring result;
        EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + folder, &result), 2)
            << testing::PrintToString(folder);
        EXPECT_EQ(result, L"failure");
    }
}

// A folder reached through a link is refused with 2 in a normal and in an elevated instance, whatever its
// descriptor: nothing is written and takeown.exe never starts.
TEST_F(ValidateFolderPermissions, AFolderThroughALinkIsRefusedWithNothingChanged)
{
    const TakeownInSystemFolder takeown;
    const std::wstring record = m_scratch.File(L"takeown.txt");
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_RECORD", record.c_str());
    const std::wstring bad = L"O:BUD:(A;OICI;0x1200a9;;;SY)";
    SetDescriptor(bad);
    const HostLink asFolder(L"folder", m_folderPath);
    const HostLink onTheWay(L"scratch", m_scratch.Path());
    for (const bool elevated : {false, true})
    {
        m_engine.process.elevatedCopy = elevated;
        for (const std::wstring& folder : {asFolder.Path(), onTheWay.Path() + L"\\Install Dir"})
        {
            std::wstring result;
            EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + folder, &result), 2)
                << testing::PrintToString(folder);
            EXPECT_EQ(result, L"failure");
        }
    }
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_RECORD", nullptr);
    EXPECT_EQ(Descriptor(), bad);
    EXPECT_FALSE(FileExists(record)) << "takeown.exe was started";
}

// The owner repair: takeown.exe over the tree, never waiting on a question; its exit code decides.
TEST_F(ValidateFolderPermissions, TakesOwnershipWhenTheOwnerIsAnotherAccount)
{
    const TakeownInSystemFolder takeown;
    const std::wstring record = m_scratch.File(L"takeown.txt");
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_RECORD", record.c_str());
    SetDescriptor(L"O:BUD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_EXIT_CODE", L"0");
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath + L"\\"), 0);
    m_engine.process.elevatedCopy = true;
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath), 0);
    // An elevated copy whose takeown.exe fails has nobody to hand over to.
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_EXIT_CODE", L"1");
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath), 2);
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_RECORD", nullptr);
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_EXIT_CODE", nullptr);
    // Only an elevated run gives the folder to the Administrators group.
    const std::string line =
        "takeown.exe /F \"" + std::string(m_folderPath.begin(), m_folderPath.end()) + "\"";
    const std::string normal = line + " /R /D N\r\n";
    const std::string elevated = line + " /A /R /D N\r\n";
    EXPECT_EQ(ReadBytes(record), normal + elevated + elevated);
}

TEST_F(ValidateFolderPermissions, AnOwnerCheckOfAFileInTheFolder)
{
    const TakeownInSystemFolder takeown;
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_EXIT_CODE", L"1");
    m_engine.process.elevatedCopy = true;
    WriteEmptyFile(m_folderPath + L"\\app.exe");
    SetDescriptor(OwnedByMe(L"D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"));
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath + L"|target=app.exe"), 0);
    SetDescriptor(L"O:BUD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    EXPECT_EQ(Run(L"validate-folder-permissions|folder=" + m_folderPath + L"|target=app.exe"), 2);
    SetEnvironmentVariableW(L"PAVEX_TAKEOWN_EXIT_CODE", nullptr);
}

// In an elevated copy the command ends the run with its result; elsewhere the run goes on.
TEST_F(ValidateFolderPermissions, AnElevatedCopyEndsItsRunWithTheResult)
{
    SetDescriptor(L"not a descriptor");
    ScriptRun run(m_engine, m_paths, m_seams);
    ScriptLine line(L"validate-folder-permissions|folder=" + m_folderPath);
    EXPECT_EQ(ValidateFolderPermissionsStep(run, line).next, StepOutcome::Next::NextLine);

    m_engine.process.elevatedCopy = true;
    const StepOutcome outcome = ValidateFolderPermissionsStep(run, line);
    EXPECT_EQ(outcome.next, StepOutcome::Next::EndRun);
    EXPECT_EQ(outcome.returnCode, ExitFail);
    EXPECT_FALSE(outcome.storeLine);
}
} // namespace
