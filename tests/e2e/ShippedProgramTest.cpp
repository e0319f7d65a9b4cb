// The shipped PavexSetup.exe has no seam (src/platform/Seams.h, docs/security.md "Seams"): its bytes
// hold no PAVEX_SEAM text and none of what a seam does in the test build, and a run with every seam
// variable set, in its environment and in HKCU\Environment (where an elevated process takes its
// environment from), installs a real package exactly as a run without them.
#include "InstallerPackages.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

constexpr char kSeamPrefix[] = "PAVEX_SEAM";
// The line the test build's restart seam writes instead of restarting Windows.
constexpr char kRebootRecordFormat[] = "ExitWindowsEx 0x%X";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The text as UTF-16 LE bytes (ASCII text only).
std::string Utf16(const std::string& text)
{
    std::string bytes;
    for (const char c : text)
    {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Where the image holds the text, narrow or UTF-16, in any case; empty when nowhere.
std::string FindText(const std::string& image, const std::string& text)
{
    const std::string lowered = Lower(image);
    if (lowered.find(Lower(text)) != std::string::npos)
        return "narrow";
    if (lowered.find(Lower(Utf16(text))) != std::string::npos)
        return "UTF-16";
    return {};
}

std::string ProgramBytes(e2e::Program program)
{
    return e2e::ReadFileBytes(e2e::SetupExePath(program)).value_or(std::string());
}

TEST(ShippedProgram, HoldsNoSeamText)
{
    const std::string shipped = ProgramBytes(e2e::Program::Shipped);
    ASSERT_GT(shipped.size(), 100000u) << e2e::Narrow(e2e::SetupExePath());
    EXPECT_EQ(FindText(shipped, kSeamPrefix), "") << "the shipped program holds the text " << kSeamPrefix;
    EXPECT_EQ(FindText(shipped, kRebootRecordFormat), "") << "the shipped program holds the restart seam";

    // The same search finds both in the test build, where the seams are.
    const std::string withSeams = ProgramBytes(e2e::Program::WithSeams);
    ASSERT_GT(withSeams.size(), 100000u) << e2e::Narrow(e2e::SetupExePath(e2e::Program::WithSeams));
    EXPECT_EQ(FindText(withSeams, std::string(kSeamPrefix) + "_REBOOT_LOG"), "UTF-16");
    EXPECT_EQ(FindText(withSeams, kRebootRecordFormat), "narrow");
}

// Every seam variable, each with a value that changes the run of the test build: the elevated section
// would be cancelled, the signed package refused, a successful installation turned into 1603, a restart
// recorded in a file, and every folder descriptor read from a file.
std::vector<std::pair<std::wstring, std::wstring>> EverySeamVariable(const std::wstring& folder)
{
    return {{L"PAVEX_SEAM_ELEVATION_CANCELLED", L"1"},
            {L"PAVEX_SEAM_MSI_SIGNATURE", L"0x80096010"},
            {L"PAVEX_SEAM_MSI_INSTALL", L"1603"},
            {L"PAVEX_SEAM_REBOOT_LOG", folder + L"reboot.txt"},
            {L"PAVEX_SEAM_FOLDER_SECURITY", folder + L"descriptor.sddl"}};
}

// Values set in HKCU\Environment for the life of the object; what was there before is put back (or the
// value deleted) when it ends, also when the test fails.
class UserEnvironmentValues
{
  public:
    explicit UserEnvironmentValues(const std::vector<std::pair<std::wstring, std::wstring>>& values)
    {
        for (const auto& [name, value] : values)
        {
            m_previous.emplace_back(name, e2e::GetUserString(kKey, name));
            e2e::SetUserString(kKey, name, value);
        }
    }
    ~UserEnvironmentValues()
    {
        for (const auto& [name, previous] : m_previous)
        {
            if (previous)
                e2e::SetUserString(kKey, name, *previous);
            else
                RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, name.c_str());
        }
    }
    UserEnvironmentValues(const UserEnvironmentValues&) = delete;
    UserEnvironmentValues& operator=(const UserEnvironmentValues&) = delete;

  private:
    static constexpr wchar_t kKey[] = L"Environment";
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> m_previous;
};

// What a run left behind.
struct Outcome
{
    DWORD exitCode = 0;
    bool timedOut = false;
    Lines journal;     // the first instance's
    Lines copyJournal; // the elevated copy's
    bool installed = false;
    std::optional<std::wstring> greeting;
    bool rebootRecord = false;
    std::string descriptor; // the folder descriptor's stand-in after the run
};

class ShippedProgramSeams : public testing::Test
{
  protected:
    // The disc layout with a signed package and a script that installs it in an elevated section, run in
    // a fresh sandbox; the product is removed again afterwards.
    Outcome RunInstall(e2e::Program program,
                       const std::vector<std::pair<std::wstring, std::wstring>>& environment)
    {
        e2e::InstalledProductGuard product(e2e::kSevenProductCode);
        e2e::Sandbox sandbox(L"ShippedProgramSeams", program);
        sandbox.SetProductKeyPresent();
        std::filesystem::create_directories(sandbox.Folder() + L"Setup");
        EXPECT_TRUE(CopyFileW(e2e::TestPackage(L"seven-signed.msi").c_str(),
                              (sandbox.Folder() + L"Setup\\seven-signed.msi").c_str(), FALSE));
        e2e::WriteFileBytes(sandbox.Folder() + L"descriptor.sddl", kDescriptor);
        sandbox.WriteScript(e2e::kDiscScript,
                            {L"requires-elevation", L"install|package=Setup\\seven-signed.msi|ui-level=none",
                             L"end-elevation", L"#after"});
        e2e::RunOptions options;
        options.environment = environment;
        options.timeoutMs = 60000;
        // RunProgram, not Sandbox::Run: Run refuses to hand seam variables to the shipped program.
        const e2e::RunResult run = e2e::RunProgram(L"\"" + sandbox.ExePath() + L"\"", options);
        EXPECT_FALSE(run.restartRefused);
        EXPECT_TRUE(run.unexpected.empty()) << e2e::Describe(run.unexpected);

        Outcome outcome;
        outcome.exitCode = run.exitCode;
        outcome.timedOut = run.timedOut;
        outcome.journal = e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{L"(none)"});
        outcome.copyJournal =
            e2e::ReadScript(e2e::JournalPath(L"Pavex4DiscScriptSpawned1.tvxdat")).value_or(Lines{L"(none)"});
        outcome.installed = e2e::IsProductInstalled(e2e::kSevenProductCode);
        outcome.greeting = e2e::GetUserString(e2e::kSevenKey, L"Greeting");
        outcome.rebootRecord = std::filesystem::exists(sandbox.Folder() + L"reboot.txt");
        outcome.descriptor = e2e::ReadFileBytes(sandbox.Folder() + L"descriptor.sddl").value_or("(none)");
        return outcome;
    }

    static constexpr char kDescriptor[] = "O:BAD:P(A;OICI;FA;;;BA)";
};

TEST_F(ShippedProgramSeams, EverySeamVariableSetInstallsExactlyAsARunWithoutThem)
{
    const std::wstring folder = L"C:\\pavex-e2e\\ShippedProgramSeams\\";
    const Outcome plain = RunInstall(e2e::Program::Shipped, {});
    ASSERT_FALSE(plain.timedOut);
    EXPECT_EQ(plain.exitCode, 0u);
    EXPECT_TRUE(plain.installed);
    EXPECT_EQ(plain.greeting, L"Hello");
    ASSERT_EQ(plain.journal.size(), 4u);
    for (const std::wstring& line : plain.journal)
        EXPECT_EQ(e2e::LineField(line, L"result"), L"success") << e2e::Narrow(line);
    ASSERT_EQ(plain.copyJournal.size(), 4u);
    EXPECT_EQ(e2e::LineField(plain.copyJournal[1], L"msi-result"), L"0");

    Outcome seamed;
    {
        const UserEnvironmentValues registry(EverySeamVariable(folder));
        seamed = RunInstall(e2e::Program::Shipped, EverySeamVariable(folder));
    }
    EXPECT_FALSE(seamed.timedOut);
    EXPECT_EQ(seamed.exitCode, plain.exitCode);
    EXPECT_EQ(seamed.journal, plain.journal);
    EXPECT_EQ(seamed.copyJournal, plain.copyJournal);
    EXPECT_EQ(seamed.installed, plain.installed);
    EXPECT_EQ(seamed.greeting, plain.greeting);
    EXPECT_FALSE(seamed.rebootRecord);
    EXPECT_EQ(seamed.descriptor, kDescriptor);
    for (const auto& [name, value] : EverySeamVariable(folder))
        EXPECT_FALSE(e2e::GetUserString(L"Environment", name).has_value())
            << e2e::Narrow(name) << " was left in HKCU\\Environment";
}

// The same variables do change the test build's run: they are bait the shipped program does not take.
TEST_F(ShippedProgramSeams, TheSameVariablesChangeTheTestBuildsRun)
{
    const Outcome seamed =
        RunInstall(e2e::Program::WithSeams, EverySeamVariable(L"C:\\pavex-e2e\\ShippedProgramSeams\\"));
    ASSERT_FALSE(seamed.timedOut);
    EXPECT_EQ(seamed.exitCode, 2u); // the elevation prompt "cancelled"
    EXPECT_FALSE(seamed.installed);
    EXPECT_EQ(seamed.journal.front(), L"requires-elevation");
}

} // namespace
