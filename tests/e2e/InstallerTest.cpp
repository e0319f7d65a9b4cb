// The Windows Installer commands on real packages under Wine's Windows Installer: install from the disc
// layout, the signature check, the transform, the product queries, reinstall, uninstall and the
// installer log. A restart required (3010) and a failed installation (1603) come from real packages
// (seven-reboot.msi schedules a reboot, seven-fails.msi has a failing custom action) run by the shipped
// program. Outcomes Wine never gives (a bad hash, a revoked certificate, 1618, 1625, 1641) come through
// the seams in front of the signature query and the installation, in the program's test build
// (Program::WithSeams). Every product a test installs is removed again by its guard, also when the test
// fails.
#include "InstallerPackages.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Environment variable names read by the WithSeams build. Tests set them through
// RunOptions::environment, and the value is the code the seam reports: an HRESULT for the
// signature query, or an installer return code for the installation.
constexpr wchar_t kSignatureSeam[] = L"PAVEX_SEAM_MSI_SIGNATURE";
// For example, "1618", "1625" and "1641" stand in for MsiInstallProductW's return value in the
// tests below.
constexpr wchar_t kInstallSeam[] = L"PAVEX_SEAM_MSI_INSTALL";

// Fixture shared by every installer test. The guards are declared before the sandbox, so they are
// built first and remove leftovers before the sandbox exists, and they are destroyed last, after
// the sandbox has gone.
class Installer : public testing::Test
{
  protected:
    // Every test runs with the product key present.
    Installer() : sandbox(L"Installer") { sandbox.SetProductKeyPresent(); }

    // Puts a built package into the disc layout beside the script: Setup\<name>.
    void PutOnDisc(const wchar_t* fileName) const
    {
        // Makes sure the Setup subfolder exists before the package is copied into it.
        std::filesystem::create_directories(sandbox.Folder() + L"Setup");
        ASSERT_TRUE(CopyFileW(e2e::TestPackage(fileName).c_str(), DiscPath(fileName).c_str(), FALSE));
    }
    std::wstring DiscPath(const std::wstring& fileName) const
    {
        return sandbox.Folder() + L"Setup\\" + fileName;
    }
    static std::wstring InstallersCopy(const std::wstring& fileName)
    {
        return e2e::SetupDirectory() + L"Installers\\" + fileName;
    }

    // The timeout overrides whatever the caller set; real installations need the longer bound.
    // Each call rewrites the disc script, so a second RunScript replaces the first script rather
    // than appending to it.
    e2e::RunResult RunScript(const std::vector<std::wstring>& lines, e2e::RunOptions options = {}) const
    {
        sandbox.WriteScript(e2e::kDiscScript, lines);
        options.timeoutMs = 60000;
        return sandbox.Run(options);
    }
    // An unreadable or missing journal gives an empty vector, so size checks fail cleanly instead
    // of throwing.
    static std::vector<std::wstring> Journal()
    {
        return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(std::vector<std::wstring>());
    }
    // Parses the sandbox's log text into entries on each call, so it always reflects the latest
    // run.
    std::vector<e2e::LogEntry> Log() const { return e2e::LogEntries(sandbox.ReadLog()); }

    // Removes PavexTestSeven before the test, to clear leftovers, and again after it.
    e2e::InstalledProductGuard sevenGuard{e2e::kSevenProductCode};
    // Removes PavexTestOne the same way.
    e2e::InstalledProductGuard oneGuard{e2e::kOneProductCode};
    // Declared after both guards, so it is built after they have removed leftovers and destroyed
    // before they remove what the test installed.
    e2e::Sandbox sandbox;
};

// A package on the disc is copied into the installers directory and installed from that copy. The
// journal records the line with its fields sorted by name, plus msi-result and result.
TEST_F(Installer, InstallsFromTheDiscLayoutThroughACopyInTheInstallersDirectory)
{
    PutOnDisc(L"seven.msi");
    const e2e::RunResult result = RunScript({L"install|package=Setup\\seven.msi|ui-level=none"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.exitCode, 0u);
    // Fields come out in name order: install, msi-result, package, result, ui-level.
    EXPECT_EQ(Journal(),
              std::vector<std::wstring>{L"install|msi-result=0|package=Setup\\seven.msi|result=success|"
                                        L"ui-level=none"});
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    EXPECT_TRUE(std::filesystem::exists(InstallersCopy(L"seven.msi")));
    // Without a transform the package writes its English defaults.
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hello"); // English: no transform
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Language"), L"1033");

    const std::vector<e2e::LogEntry> log = Log();
    const std::string copy = e2e::Narrow(InstallersCopy(L"seven.msi"));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "RunCommandInstall",
                                 "Copying source installer file from '" +
                                     e2e::Narrow(DiscPath(L"seven.msi")) + "' to '" + copy + "'."))
        << e2e::Describe(log, "Info", "RunCommandInstall");
    EXPECT_TRUE(e2e::HasLogEntry(log, "Warning", "RunCommandInstall",
                                 "Installer file is not digitally signed, could not verify file hash: '" +
                                     copy + "'."))
        << e2e::Describe(log, "Warning");
    // ui-level=none is logged as UI level 2, the value of INSTALLUILEVEL_NONE.
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "RunCommandInstall",
                                 "Installing package '" + copy + "' with command line '', UI level '2'."));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "RunCommandInstall", "MsiInstallProductW returned 0: success"));
}

// %MsiDirectory% names the installers directory. The package is already there, so it is installed
// in place and no copy step is logged.
TEST_F(Installer, APackageAlreadyInTheInstallersDirectoryIsInstalledInPlace)
{
    std::filesystem::create_directories(e2e::SetupDirectory() + L"Installers");
    ASSERT_TRUE(
        CopyFileW(e2e::TestPackage(L"seven.msi").c_str(), InstallersCopy(L"seven.msi").c_str(), FALSE));
    const e2e::RunResult result =
        RunScript({L"install|package=%MsiDirectory%\\seven.msi|ui-level=none|command-line=GREETING=Hi"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::LineField(Journal().at(0), L"result"), L"success");
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"),
              L"Hi"); // the property string reached the installer
    EXPECT_EQ(sandbox.ReadLog().find("Copying source installer file"), std::string::npos);
}

// A copy blocked by a locked file falls back to installing from the disc source, and the run still
// succeeds.
TEST_F(Installer, ACopyThatFailsInstallsFromTheSource)
{
    PutOnDisc(L"seven.msi");
    std::filesystem::create_directories(e2e::SetupDirectory() + L"Installers");
    e2e::WriteFileBytes(InstallersCopy(L"seven.msi"), "in use");
    // Share mode 0 lets no other opener write to or delete the file while the handle is held.
    const HANDLE lock = CreateFileW(InstallersCopy(L"seven.msi").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const e2e::RunResult result = RunScript({L"install|package=Setup\\seven.msi|ui-level=none"});
    CloseHandle(lock);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::LineField(Journal().at(0), L"result"), L"success");
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    const std::string log = sandbox.ReadLog();
    const std::string source = e2e::Narrow(DiscPath(L"seven.msi"));
    // The new copy cannot be renamed over a file held open without delete sharing.
    EXPECT_NE(log.find("Copy failed, installing from '" + source + "'. Error code 0x5, '"), std::string::npos)
        << log;
    // The locked file keeps its contents, and the temporary ".copying" file does not survive the
    // failed rename.
    EXPECT_EQ(e2e::ReadFileBytes(InstallersCopy(L"seven.msi")), "in use");
    EXPECT_FALSE(std::filesystem::exists(InstallersCopy(L"seven.msi.copying")));
    EXPECT_NE(log.find("Installing package '" + source + "' with command line ''"), std::string::npos);
}

// A package that another program holds open for writing cannot be read: a failed installation with the
// code Windows Installer gives for a package it cannot open, recorded; with abort-on-failure the line's
// message is shown and the run aborts. (The package lies in the installers directory already, so that no
// copy of it can be read instead.)
TEST_F(Installer, APackageThatCannotBeReadIsAFailedInstallation)
{
    // The package is placed directly in the installers directory, so no readable copy can stand in
    // for it.
    std::filesystem::create_directories(e2e::SetupDirectory() + L"Installers");
    ASSERT_TRUE(
        CopyFileW(e2e::TestPackage(L"seven.msi").c_str(), InstallersCopy(L"seven.msi").c_str(), FALSE));
    // Write access with read and write sharing but no delete sharing. Windows Installer then
    // reports 1619, the code for a package it cannot open.
    const HANDLE writer =
        CreateFileW(InstallersCopy(L"seven.msi").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    e2e::RunOptions options;
    options.responses = {ui::PressOn(L"The package is in use.", IDOK)};
    // The journal records a percent sign as %25 (see the missing-package test), so this spelling
    // lets one string serve both as the script field and as its expected journal form.
    const std::wstring package = L"package=%25MsiDirectory%25\\seven.msi";
    const e2e::RunResult result =
        RunScript({L"install|message=Not shown.|" + package,
                   L"install|abort-on-failure=yes|message=The package is in use.|" + package, L"abort",
                   L"#not-reached"},
                  options);
    CloseHandle(writer);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    // Only the abort-on-failure line shows its message. The first line fails silently and the run
    // continues.
    EXPECT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    // Exit code 2 follows the abort line.
    EXPECT_EQ(result.exitCode, 2u);
    // "#not-reached" appears without a result, so lines after the abort are recorded but never
    // run.
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{
                             L"install|message=Not shown.|msi-result=1619|" + package + L"|result=failure",
                             L"install|abort-on-failure=yes|message=The package is in use.|msi-result=1619|" +
                                 package + L"|result=failure",
                             L"abort|result=success", L"#not-reached"}));
    EXPECT_FALSE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    // The package is byte-for-byte unchanged, so the held-open file was neither replaced nor
    // altered.
    EXPECT_EQ(e2e::ReadFileBytes(InstallersCopy(L"seven.msi")),
              e2e::ReadFileBytes(e2e::TestPackage(L"seven.msi")));
}

// A signed package is logged as verified, unlike the unsigned warning in the first test.
TEST_F(Installer, SignedAndUnsignedPackagesAreToldApartInTheLog)
{
    PutOnDisc(L"seven-signed.msi");
    const e2e::RunResult result = RunScript({L"install|package=Setup\\seven-signed.msi|ui-level=none"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    const std::vector<e2e::LogEntry> log = Log();
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "RunCommandInstall",
                                 "Verified digital signature and file hash of '" +
                                     e2e::Narrow(InstallersCopy(L"seven-signed.msi")) + "'."))
        << e2e::Describe(log, "Info", "RunCommandInstall");
}

// Both a relative path and an unexpanded variable count as not found. The result is failure, but
// the run continues even with abort-on-failure.
TEST_F(Installer, AMissingPackageIsSkippedAndTheLineKeepsItsFailure)
{
    const e2e::RunResult result = RunScript({L"install|package=Setup\\missing.msi|abort-on-failure=yes",
                                             L"install|package=%NoSuchFolder%\\x.msi", L"#after"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u); // not found never aborts
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"install|abort-on-failure=yes|package=Setup\\missing.msi|"
                                         L"result=failure",
                                         L"install|package=%25NoSuchFolder%25\\x.msi|result=failure",
                                         L"#after|result=success"}));
    const std::vector<e2e::LogEntry> log = Log();
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandInstall",
                                 "Installer file not found '" + e2e::Narrow(DiscPath(L"missing.msi")) +
                                     "', skipping installation."))
        << e2e::Describe(log, "Error");
    // An unknown variable is left as written and the path is resolved against the sandbox folder.
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandInstall",
                                 "Installer file not found '" + e2e::Narrow(sandbox.Folder()) +
                                     "%NoSuchFolder%\\x.msi', skipping installation."))
        << e2e::Describe(log, "Error");
}

// A package that fails its signature check is never installed: the run aborts with the line's message.
struct RefusedSignature
{
    // Value given to the signature seam.
    const wchar_t* code;
    // The expected log text up to the quoted installers-copy path; the test appends the path and
    // "'.".
    const char* logLine; // before the path
};

// Names each parameterised case by its code in gtest output.
void PrintTo(const RefusedSignature& c, std::ostream* os)
{
    *os << e2e::Narrow(c.code);
}

// Uses the build with seams so the signature seam is honoured.
class RefusedSignatureTest : public Installer, public testing::WithParamInterface<RefusedSignature>
{
  protected:
    RefusedSignatureTest() { sandbox.UseProgram(e2e::Program::WithSeams); }
};

TEST_P(RefusedSignatureTest, AbortsWithTheHashMismatchMessageAndInstallsNothing)
{
    PutOnDisc(L"seven-signed.msi");
    e2e::RunOptions options;
    options.environment = {{kSignatureSeam, GetParam().code}};
    options.responses = {ui::PressOn(L"was corrupted during the download", IDOK)};
    // The message ids select the box's title and text. The name field fills the product name into
    // the text, as the expected dialog shows.
    const e2e::RunResult result = RunScript(
        {L"install|package=Setup\\seven-signed.msi|ui-level=none|name=Seven|message-id-hash-mismatch=235|"
         L"message-id-title=215|icon=error",
         L"abort", L"#not-reached"},
        options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.dialogs[0].text,
              L"The installer file for \"Seven\" was corrupted during the download. Please run Setup again.");
    EXPECT_EQ(result.exitCode, 2u);
    EXPECT_FALSE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    const std::vector<std::wstring> journal = Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"failure");
    // The installation never ran, so no msi-result field is written.
    EXPECT_EQ(journal[0].find(L"msi-result"), std::wstring::npos);
    EXPECT_EQ(journal.at(2), L"#not-reached");
    const std::vector<e2e::LogEntry> log = Log();
    EXPECT_TRUE(
        e2e::HasLogEntry(log, "Error", "RunCommandInstall",
                         GetParam().logLine + e2e::Narrow(InstallersCopy(L"seven-signed.msi")) + "'."))
        << e2e::Describe(log, "Error");
}

// Each code is paired with the error line the program logs for it.
INSTANTIATE_TEST_SUITE_P(
    Seamed, RefusedSignatureTest,
    testing::Values(RefusedSignature{L"0x80096010",
                                     "Installer file's file hash does not match that stored in its digital "
                                     "signature: '"},
                    RefusedSignature{L"0x800B010C",
                                     "Installer file is signed with a certificate which has been revoked: '"},
                    RefusedSignature{L"0x800B0111",
                                     "Installer file is signed with a certificate which is explicitly "
                                     "distrusted: '"}));

// A seam value of 0 does not mark the package as verified; the program still logs that it is not
// signed.
TEST_F(Installer, ASeamNeverTurnsAnUnsignedPackageIntoAVerifiedOne)
{
    sandbox.UseProgram(e2e::Program::WithSeams);
    PutOnDisc(L"seven.msi");
    e2e::RunOptions options;
    options.environment = {{kSignatureSeam, L"0"}};
    const e2e::RunResult result = RunScript({L"install|package=Setup\\seven.msi|ui-level=none"}, options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(sandbox.ReadLog().find("Installer file is not digitally signed"), std::string::npos);
}

// Failures of the installation: the message a user reads, and the abort.
struct InstallFailure
{
    // Value given to the install seam and expected back in msi-result.
    const wchar_t* code;
    // The ui-level field of the install line.
    const wchar_t* uiLevel;
    // Matched by the response, so a box with any other text is left to the watcher as unexpected.
    const wchar_t* expectedText; // part of the box's text
};

void PrintTo(const InstallFailure& c, std::ostream* os)
{
    *os << e2e::Narrow(c.code) << "_" << e2e::Narrow(c.uiLevel);
}

class InstallFailureTest : public Installer, public testing::WithParamInterface<InstallFailure>
{
  protected:
    InstallFailureTest() { sandbox.UseProgram(e2e::Program::WithSeams); }
};

// The seamed code fails the installation, and the abort-on-failure line shows a message before the
// abort line ends the run.
TEST_P(InstallFailureTest, AbortsWithTheMessageForTheCode)
{
    PutOnDisc(L"seven.msi");
    e2e::RunOptions options;
    options.environment = {{kInstallSeam, GetParam().code}};
    options.responses = {ui::PressOn(GetParam().expectedText, IDOK)};
    const e2e::RunResult result = RunScript(
        {L"install|package=Setup\\seven.msi|abort-on-failure=yes|message=The line's own message.|ui-level=" +
             std::wstring(GetParam().uiLevel),
         L"abort", L"#not-reached"},
        options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 2u);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"failure");
    EXPECT_EQ(e2e::LineField(journal[0], L"msi-result"), GetParam().code);
    EXPECT_EQ(journal[2], L"#not-reached"); // the script's abort line ended the run
}

// With ui-level basic or none the box shows the installer's text for the code; with full it shows
// the line's own message.
INSTANTIATE_TEST_SUITE_P(
    Seamed, InstallFailureTest,
    testing::Values(InstallFailure{L"1618", L"basic", L"Another installation is currently in progress."},
                    InstallFailure{L"1625", L"none", L"This installation is forbidden by system policy."},
                    InstallFailure{L"1618", L"full", L"The line's own message."}));

// A real failure: the package's custom action fails the installation (1603), and nothing is installed.
TEST_F(Installer, AFailedInstallationAbortsWithTheLinesMessage)
{
    // seven-fails.msi returns 1603 from its custom action, with no seam needed.
    PutOnDisc(L"seven-fails.msi");
    e2e::RunOptions options;
    options.responses = {ui::PressOn(L"The line's own message.", IDOK)};
    const e2e::RunResult result = RunScript({L"install|package=Setup\\seven-fails.msi|abort-on-failure=yes|"
                                             L"message=The line's own message.|ui-level=none",
                                             L"abort", L"#not-reached"},
                                            options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 2u);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"failure");
    EXPECT_EQ(e2e::LineField(journal[0], L"msi-result"), L"1603");
    // Ends the run with exit code 2 as in the seamed failures; lines after the abort are
    // journalled without a result.
    EXPECT_EQ(journal[2], L"#not-reached"); // the script's abort line ended the run
    EXPECT_FALSE(e2e::IsProductInstalled(e2e::kSevenProductCode));
}

// Here abort-on-failure is spelled "Yes" and no abort line follows. No box appears, the failure is
// recorded, and the run goes on to "#after".
TEST_F(Installer, AFailureWithoutAbortIsOnlyRecorded)
{
    PutOnDisc(L"seven-fails.msi");
    const e2e::RunResult result = RunScript(
        {L"install|package=Setup\\seven-fails.msi|abort-on-failure=Yes|message=Not shown.|ui-level=none",
         L"#after"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.dialogs.empty()) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::LineField(Journal().at(0), L"msi-result"), L"1603");
    EXPECT_EQ(Journal().at(1), L"#after|result=success");
    EXPECT_FALSE(e2e::IsProductInstalled(e2e::kSevenProductCode));
}

// A real 3010: the package schedules a reboot. The restart question is answered No.
TEST_F(Installer, RebootRequiredSucceedsAndTheRebootCommandEndsTheRunWithReboot)
{
    // A real 3010 is a success. The reboot line then asks "Restart now?", and the answer No ends
    // the run with exit code 3. The line after it is journalled without a result.
    PutOnDisc(L"seven-reboot.msi");
    e2e::RunOptions options;
    options.responses = {ui::PressOn(L"Restart now?", IDNO)};
    const e2e::RunResult result = RunScript(
        {L"install|package=Setup\\seven-reboot.msi|ui-level=none", L"reboot", L"#after-restart"}, options);
    ASSERT_FALSE(result.timedOut);
    // Answering No means the program never asks Windows to restart, so the harness has nothing to
    // refuse.
    EXPECT_FALSE(result.restartRefused);
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.exitCode, 3u);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(journal[0], L"msi-result"), L"3010");
    EXPECT_EQ(journal[1], L"reboot|result=success");
    EXPECT_EQ(journal[2], L"#after-restart");
    EXPECT_TRUE(
        e2e::HasLogEntry(Log(), "Info", "RunCommandInstall", "Flagging for reboot at next reboot command."));
}

// 1641: installed, and Windows Installer has started the restart itself: success, and the run ends
// asking for a restart now.
TEST_F(Installer, RebootInitiatedSucceedsAndEndsTheRunWithRebootNow)
{
    // A seamed 1641 counts as success with no box. The run goes on to "#after" and finishes with
    // exit code 4.
    sandbox.UseProgram(e2e::Program::WithSeams);
    PutOnDisc(L"seven.msi");
    e2e::RunOptions options;
    options.environment = {{kInstallSeam, L"1641"}};
    const e2e::RunResult result =
        RunScript({L"install|package=Setup\\seven.msi|ui-level=none|abort-on-failure=yes|message=Not shown.",
                   L"#after"},
                  options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.dialogs.empty()) << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 4u);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(journal[0], L"msi-result"), L"1641");
    EXPECT_EQ(journal[1], L"#after|result=success");
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
}

// The logging folder comes from the logging library, which keeps paths in lower case.
std::string Lower(std::string text)
{
    // Converts byte by byte through the C library, so only single-byte letters change; multi-byte
    // UTF-8 sequences are left alone.
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The comment lines the processor skipped inside blocks, in order, read from the log.
std::vector<std::string> SkippedComments(const std::vector<e2e::LogEntry>& log)
{
    std::vector<std::string> skipped;
    std::string current;
    for (const e2e::LogEntry& entry : log)
    {
        if (entry.category != "Run")
            continue;
        if (const size_t mark = entry.message.find(": #");
            entry.message.starts_with("Processing line ") && mark != std::string::npos)
            current = entry.message.substr(mark + 2);
        else if (entry.message.starts_with("Skipping (Pending end-if count") && !current.empty())
            skipped.push_back(current);
    }
    return skipped;
}

// Seven 7.52.123 and One 1.255.0 are installed, so #b (7.52.124 is above) is skipped, while #c and
// #d enter. A bare if-installed logs an error and is not entered (#f); a bare if-not-installed
// logs an error and is entered (#g).
TEST_F(Installer, ConditionsFindRelatedProductsByUpgradeCodeAndMinimumVersion)
{
    ASSERT_EQ(e2e::InstallDirectly(e2e::TestPackage(L"seven.msi")), 0u);
    ASSERT_EQ(e2e::InstallDirectly(e2e::TestPackage(L"one.msi")), 0u);
    const std::wstring seven = e2e::kSevenUpgradeCode;
    const std::wstring one = e2e::kOneUpgradeCode;
    const std::wstring unknown = e2e::kUnknownUpgradeCode;
    const e2e::RunResult result = RunScript({
        L"if-installed|upgrade-code=" + seven + L"|version=7.52",
        L"#a",
        L"end-if",
        L"if-installed|upgrade-code=" + seven + L"|version=7.52.124",
        L"#b",
        L"end-if",
        L"if-not-installed|upgrade-code=" + one + L"|version=2.0",
        L"#c",
        L"end-if",
        L"if-not-installed|upgrade-code=" + unknown + L"|version=1.0",
        L"#d",
        L"end-if",
        L"if-installed|upgrade-code=" + one,
        L"#e",
        L"end-if",
        L"if-installed",
        L"#f",
        L"end-if",
        L"if-not-installed",
        L"#g",
        L"end-if",
    });
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    const std::vector<std::wstring> journal = Journal();
    // Seven blocks of three lines each.
    ASSERT_EQ(journal.size(), 21u);
    for (size_t block = 0; block < 7; ++block) // every opening line ends "success", entered or not
        EXPECT_EQ(e2e::LineField(journal[block * 3], L"result"), L"success")
            << e2e::Narrow(journal[block * 3]);
    // Only #b and #f are skipped; every other block is entered.
    EXPECT_EQ(SkippedComments(Log()), (std::vector<std::string>{"#b", "#f"}));
    const std::vector<e2e::LogEntry> log = Log();
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandIfInstalled",
                                 "Parameter 'version' not found for 'if-installed' command."));
    EXPECT_TRUE(
        e2e::HasLogEntry(log, "Error", "RunCommandIfNotInstalled",
                         "One of 'upgrade-code' or 'version' must be specified with the 'if-not-installed' "
                         "command."));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "IsProductInstalled",
                                 "Found installed msi with Product Code '" +
                                     e2e::Narrow(e2e::kSevenProductCode) + "'."));
    EXPECT_TRUE(
        e2e::HasLogEntry(log, "Info", "IsProductInstalled",
                         "MsiEnumRelatedProductsW reports not installed (returned ERROR_NO_MORE_ITEMS)."));
}

// A read with an upgrade code records "repeat" and logs the installer's version next to the
// converted one: 7.52.123 becomes 7.3.4.0123 and 1.255.0 becomes 1.15.15.0000. The later if lines
// compare against the version read last.
TEST_F(Installer, InstalledVersionComesFromTheRegistryOrFromTheInstallerInTheProductsFormat)
{
    ASSERT_EQ(e2e::InstallDirectly(e2e::TestPackage(L"seven.msi")), 0u);
    ASSERT_EQ(e2e::InstallDirectly(e2e::TestPackage(L"one.msi")), 0u);
    // The registry value does not exist, so each read falls back to the installer or to the
    // version loaded before.
    const std::wstring missingValue =
        L"|registry-path=HKCU\\Software\\PavexTests\\Missing|registry-value-name=V";
    const e2e::RunResult result = RunScript({
        L"read-registry-installed-version" + missingValue + L"|upgrade-code=" + e2e::kOneUpgradeCode,
        L"read-registry-installed-version" + missingValue + L"|upgrade-code=" + e2e::kSevenUpgradeCode,
        L"if-installed|version=7.3.4.0123",
        L"#a",
        L"end-if",
        L"if-not-installed|version=7.3.4.0124",
        L"#b",
        L"end-if",
        L"if-installed|version=7.3.4.0124",
        L"#c",
        L"end-if",
        L"read-registry-installed-version" + missingValue,
        L"read-registry-install-directory|registry-path=HKCU\\Software\\PavexTests\\PavexTestSeven|"
        L"registry-value-name=InstallDirectory",
        L"read-registry-install-directory" + missingValue,
    });
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 14u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"repeat");
    EXPECT_EQ(e2e::LineField(journal[1], L"result"), L"repeat");
    // The loaded 7.3.4.0123 is installed; 7.3.4.0124 is not.
    EXPECT_EQ(SkippedComments(Log()), std::vector<std::string>{"#c"});
    // The read without an upgrade code also records "repeat", keeping the last loaded version
    // 7.3.4.0123.
    EXPECT_EQ(e2e::LineField(journal[11], L"result"), L"repeat");
    // The install directory read from an existing value records "repeat".
    EXPECT_EQ(e2e::LineField(journal[12], L"result"), L"repeat");
    // The install directory read from a missing value records "failure".
    EXPECT_EQ(e2e::LineField(journal[13], L"result"), L"failure");
    const std::vector<e2e::LogEntry> log = Log();
    const char* category = "RunCommandReadRegistryInstalledVersion";
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", category,
                                 "msi version: '1.255.0', Pavex version computed as '1.15.15.0000'."))
        << e2e::Describe(log, "Info", category);
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", category,
                                 "msi version: '7.52.123', Pavex version computed as '7.3.4.0123'."));
    EXPECT_TRUE(e2e::HasLogEntry(
        log, "Info", category,
        "'upgrade-code' parameter not specified, can't request installed version from Windows "
        "Installer; defaulting version to '7.3.4.0123'."));
}

// Reinstall and uninstall by upgrade code both return 0. The next uninstall by product code, which
// takes the product code even though an unknown upgrade code is also given, gets 1605. The last
// uninstall finds no related product, and reinstall without codes fails; none of them aborts.
TEST_F(Installer, ReinstallAndUninstallTwiceRecordTheInstallersCodes)
{
    ASSERT_EQ(e2e::InstallDirectly(e2e::TestPackage(L"seven.msi")), 0u);
    const std::wstring productCode = e2e::kSevenProductCode;
    const e2e::RunResult result = RunScript({
        L"reinstall|upgrade-code=" + std::wstring(e2e::kSevenUpgradeCode) + L"|ui-level=none",
        L"uninstall|upgrade-code=" + std::wstring(e2e::kSevenUpgradeCode) + L"|ui-level=none",
        L"uninstall|product-code=" + productCode + L"|upgrade-code=" + e2e::kUnknownUpgradeCode +
            L"|ui-level=none",
        L"uninstall|upgrade-code=" + std::wstring(e2e::kSevenUpgradeCode),
        L"reinstall",
    });
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u); // these commands never abort
    EXPECT_FALSE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    EXPECT_FALSE(e2e::GetUserString(e2e::kSevenKey, L"Greeting").has_value());
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(e2e::LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(journal[0], L"msi-result"), L"0");
    EXPECT_EQ(e2e::LineField(journal[1], L"result"), L"success");
    EXPECT_EQ(e2e::LineField(journal[1], L"msi-result"), L"0");
    EXPECT_EQ(e2e::LineField(journal[2], L"result"), L"failure"); // by product code: already gone
    EXPECT_EQ(e2e::LineField(journal[2], L"msi-result"), L"1605");
    EXPECT_EQ(e2e::LineField(journal[3], L"result"), L"failure"); // no related product left: nothing written
    // LineField gives an empty string for a field the line does not have.
    EXPECT_EQ(e2e::LineField(journal[3], L"msi-result"), L"");
    EXPECT_EQ(e2e::LineField(journal[4], L"result"), L"failure");
    const std::vector<e2e::LogEntry> log = Log();
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandUninstall",
                                 "MsiConfigureProductExW failed with return code 1605."));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandUninstall",
                                 "MsiEnumRelatedProductsW returned error code 259."));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandReinstall",
                                 "One of 'product-code' or 'upgrade-code' must be specified."));
    EXPECT_TRUE(e2e::HasLogEntry(log, "Info", "RunCommandReinstall", "MsiReinstallProductW succeeded."));
}

// A relative file-path is placed in the logging folder, which is the sandbox here. The log quotes
// the path in lower case, hence Lower.
TEST_F(Installer, TheInstallerLogIsWrittenWhereEnableMsiLogSays)
{
    PutOnDisc(L"seven.msi");
    const e2e::RunResult result =
        RunScript({L"enable-msi-log|log-mode=32767|file-path=msi-seven.log|force=yes",
                   L"install|package=Setup\\seven.msi|ui-level=none"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::LineField(Journal().at(0), L"result"), L"success");
    const std::wstring msiLog = sandbox.Folder() + L"msi-seven.log"; // the logging folder is the sandbox
    EXPECT_TRUE(std::filesystem::exists(msiLog));
    EXPECT_TRUE(e2e::HasLogEntry(Log(), "Info", "RunCommandEnableMSILog",
                                 "Enabling Windows Installer logging with log mode '32767' to '" +
                                     Lower(e2e::Narrow(msiLog)) + "'."))
        << e2e::Describe(Log(), "Info", "RunCommandEnableMSILog");
}

// The package with the embedded German transform, for an English user: untransformed unless a line asks.
TEST_F(Installer, TransformIsAppliedOnlyWhenTheUiLanguageOrTheLineAsksForIt)
{
    // The transform package is built on the disc for an English user, with no override set.
    std::filesystem::create_directories(sandbox.Folder() + L"Setup");
    ASSERT_TRUE(e2e::MakeGermanTransformPackage(e2e::TestPackage(L"seven.msi"), DiscPath(L"seven-de.msi")));

    const e2e::RunResult english = RunScript({L"install|package=Setup\\seven-de.msi|ui-level=none"});
    ASSERT_FALSE(english.timedOut);
    EXPECT_EQ(english.exitCode, 0u);
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hello");
    // No TRANSFORMS property is passed when neither the UI language nor the line asks for one.
    EXPECT_EQ(sandbox.ReadLog().find("TRANSFORMS"), std::string::npos);

    // The second script replaces the first. Uninstalling first lets the next install apply the
    // transform to a fresh product.
    const e2e::RunResult german =
        RunScript({L"uninstall|product-code=" + std::wstring(e2e::kSevenProductCode),
                   L"install|package=Setup\\seven-de.msi|ui-level=none|transform-langid=1031"});
    ASSERT_FALSE(german.timedOut);
    EXPECT_EQ(german.exitCode, 0u);
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hallo");
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Language"), L"1031");
    // The colon prefix names a transform embedded in the package, the storage added by
    // MakeGermanTransformPackage.
    EXPECT_NE(sandbox.ReadLog().find("with command line ' TRANSFORMS=:de-de.mst', UI level '2'."),
              std::string::npos);
}

// A user who chose German: the UI language's transform, and English by the line means none.
TEST_F(Installer, AGermanUiInstallsTransformedAndEnglishByTheLineUntransformed)
{
    // The override under the product key makes German the UI language without changing the locale.
    e2e::SetUserString(e2e::kProductKey, e2e::kLanguageOverride, L"de");
    std::filesystem::create_directories(sandbox.Folder() + L"Setup");
    ASSERT_TRUE(e2e::MakeGermanTransformPackage(e2e::TestPackage(L"seven.msi"), DiscPath(L"seven-de.msi")));

    const e2e::RunResult german = RunScript({L"install|package=Setup\\seven-de.msi|ui-level=none"});
    ASSERT_FALSE(german.timedOut);
    EXPECT_EQ(german.exitCode, 0u);
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hallo");

    // transform-langid=1033 means no transform, on both the removal and the installation.
    const e2e::RunResult english = RunScript(
        {L"uninstall|product-code=" + std::wstring(e2e::kSevenProductCode) + L"|transform-langid=1033",
         L"install|package=Setup\\seven-de.msi|ui-level=none|transform-langid=1033"});
    ASSERT_FALSE(english.timedOut);
    EXPECT_EQ(english.exitCode, 0u);
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hello");
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Language"), L"1033");
}

// A user whose own UI language is German (the test program runs under that locale, see CMakeLists.txt).
class GermanUserInstaller : public Installer
{
  protected:
    // GTEST_SKIP in SetUp skips the test body. The fixture's constructor and guards have still run
    // by then.
    void SetUp() override
    {
        if (GetUserDefaultUILanguage() != 0x0407)
            GTEST_SKIP() << "needs the user UI language 0x0407: run the test program with LC_ALL=de_DE.UTF-8";
        // An empty override leaves the choice to the user's own UI language.
        e2e::SetUserString(e2e::kProductKey, e2e::kLanguageOverride, L""); // the key, but no override
    }
};

TEST_F(GermanUserInstaller, InstallsTheEmbeddedGermanTransformUnlessTheLineAsksForEnglish)
{
    std::filesystem::create_directories(sandbox.Folder() + L"Setup");
    ASSERT_TRUE(e2e::MakeGermanTransformPackage(e2e::TestPackage(L"seven.msi"), DiscPath(L"seven-de.msi")));

    const e2e::RunResult german = RunScript({L"install|package=Setup\\seven-de.msi|ui-level=none"});
    ASSERT_FALSE(german.timedOut);
    EXPECT_TRUE(german.unexpected.empty()) << e2e::Describe(german.unexpected);
    EXPECT_EQ(german.exitCode, 0u);
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hallo");
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Language"), L"1031");
    EXPECT_NE(sandbox.ReadLog().find("with command line ' TRANSFORMS=:de-de.mst', UI level '2'."),
              std::string::npos);

    const e2e::RunResult english =
        RunScript({L"uninstall|product-code=" + std::wstring(e2e::kSevenProductCode),
                   L"install|package=Setup\\seven-de.msi|ui-level=none|transform-langid=1033"});
    ASSERT_FALSE(english.timedOut);
    EXPECT_EQ(english.exitCode, 0u);
    // The removal names the transform of the UI language too.
    EXPECT_EQ(e2e::LineField(Journal().at(0), L"result"), L"success");
    // The removal passes the same TRANSFORMS property, taken from the UI language, since the
    // uninstall line names none.
    EXPECT_TRUE(e2e::HasLogEntry(Log(), "Info", "RunCommandUninstall",
                                 "Uninstalling product '" + e2e::Narrow(e2e::kSevenProductCode) +
                                     "' with command line ' TRANSFORMS=:de-de.mst', UI level 3."))
        << e2e::Describe(Log(), "Info", "RunCommandUninstall");
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Greeting"), L"Hello");
    EXPECT_EQ(e2e::GetUserString(e2e::kSevenKey, L"Language"), L"1033");
}

} // namespace
