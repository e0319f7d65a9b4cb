// Payloads pinned by their SHA-256 digest: a download, a package and a program with other bytes than the
// pinned ones are refused, each the way its command refuses a bad file; the right digest, in either case,
// changes nothing. Files come from the tests' HTTP server and the program stub.
#include "DownloadServer.h"
#include "InstallerPackages.h"
#include "ProgramStubChecks.h"
#include "RunRecords.h"

#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>

namespace
{
using e2e::LineField;
using Lines = std::vector<std::wstring>;

// Of the server's pattern/70000; the upper-case form shows that case does not matter.
constexpr wchar_t kPattern70000Upper[] = L"9DC177C2FDE29DEA8E7C29F7DDF147B7C449C99D049C62F3AAC0A5933ECF76A3";
constexpr wchar_t kPattern70000[] = L"9dc177c2fde29dea8e7c29f7ddf147b7c449c99d049c62f3aac0a5933ecf76a3";
// The digest of the empty message: what no payload here has.
constexpr wchar_t kWrongDigest[] = L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr wchar_t kNotADigest[] = L"9dc177c2fde29dea8e7c29f7ddf147b7";

Lines Journal()
{
    return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{L"(no journal)"});
}

e2e::RunResult RunDiscScript(const e2e::Sandbox& sandbox, const Lines& lines,
                             std::vector<ui::Response> responses = {})
{
    sandbox.WriteScript(e2e::kDiscScript, lines);
    e2e::RunOptions options;
    options.responses = std::move(responses);
    return sandbox.Run(options);
}

// The digest a script author would pin for the file, in upper case.
std::wstring PinFor(const std::wstring& path)
{
    const std::string bytes = e2e::ReadFileBytes(path).value_or("");
    std::wstring text = Sha256Text(Sha256OfBytes(bytes.data(), bytes.size()).value());
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool ShowedBox(const e2e::RunResult& result, const std::wstring& text)
{
    for (const ui::DialogInfo& box : result.dialogs)
    {
        if (box.text == text)
            return true;
    }
    return false;
}

TEST(PinnedDownload, TheRightDigestInUpperCaseKeepsTheFile)
{
    e2e::Sandbox sandbox(L"PinnedDownload");
    sandbox.SetProductKeyPresent();
    const e2e::RunResult result =
        RunDiscScript(sandbox,
                      {L"download|uri=" + e2e::ServerRoot() +
                           L"pattern/70000|name=p|file-path=p.bin|sha256=" + kPattern70000Upper,
                       L"#after"},
                      {e2e::WatchProgressDialog()});

    ASSERT_TRUE(e2e::EndedWith(result, 0)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::ReadFileBytes(e2e::SetupDirectory() + L"p.bin") == e2e::PatternBytes(70000));
    const Lines journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(LineField(journal[0], L"sha256"), kPattern70000Upper);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"matches '" + std::wstring(kPattern70000) + L"'."));
}

struct RefusedDownload
{
    const char* name;
    bool takeover; // a background line of the same URI starts the job first
    const wchar_t* pin;
};

void PrintTo(const RefusedDownload& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedDownloadTest : public testing::TestWithParam<RefusedDownload>
{
};

// A refused download is a failed download: the failure box, "failure" on the line (and on the background
// line whose job it took over), the run's exit code 2, and no file at the target.
TEST_P(RefusedDownloadTest, FailsLikeAFailedDownloadAndLeavesNoFile)
{
    e2e::Sandbox sandbox(L"PinnedDownload");
    sandbox.SetProductKeyPresent();
    const std::wstring download =
        L"download|uri=" + e2e::ServerRoot() + L"pattern/70000|name=p|file-path=p.bin";
    Lines script;
    if (GetParam().takeover)
        script.push_back(download + L"|background=yes");
    script.push_back(download + L"|sha256=" + GetParam().pin);
    script.push_back(L"#after");
    const e2e::RunResult result =
        RunDiscScript(sandbox, script, {e2e::WatchProgressDialog(), ui::PressOn(e2e::kDownloadFailed, IDOK)});

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(ShowedBox(result, e2e::kDownloadFailed)) << e2e::Describe(result.dialogs);
    EXPECT_FALSE(e2e::ReadFileBytes(e2e::SetupDirectory() + L"p.bin").has_value());
    const Lines journal = Journal();
    ASSERT_EQ(journal.size(), script.size());
    for (size_t line = 0; line + 1 < journal.size(); ++line)
        EXPECT_EQ(LineField(journal[line], L"result"), L"failure") << e2e::Narrow(journal[line]);
    EXPECT_EQ(journal.back(), L"#after");
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());
    const std::wstring logged = ParseSha256Text(GetParam().pin)
                                    ? L"The SHA-256 digest of '" + e2e::SetupDirectory() +
                                          L"p.bin' does not match: expected '" + GetParam().pin +
                                          L"', actual '" + kPattern70000 + L"'."
                                    : L"The 'sha256' parameter's value '" + std::wstring(GetParam().pin) +
                                          L"' is not a SHA-256 digest.";
    EXPECT_TRUE(e2e::HasLogEntry(log, "Error", "RunCommandDownload", e2e::Narrow(logged)))
        << e2e::Describe(log, "Error");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Return code 'fail', canceling BITS download jobs."));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedDownloadTest,
                         testing::Values(RefusedDownload{"WrongDigest", false, kWrongDigest},
                                         RefusedDownload{"TakeoverWithWrongDigest", true, kWrongDigest},
                                         RefusedDownload{"NotADigest", false, kNotADigest}),
                         [](const testing::TestParamInfo<RefusedDownload>& info) { return info.param.name; });

class PinnedInstall : public testing::Test
{
  protected:
    PinnedInstall() : sandbox(L"PinnedInstall")
    {
        sandbox.SetProductKeyPresent();
        std::filesystem::create_directories(sandbox.Folder() + L"Setup");
        CopyFileW(e2e::TestPackage(L"seven.msi").c_str(), package.c_str(), FALSE);
    }

    e2e::InstalledProductGuard guard{e2e::kSevenProductCode};
    e2e::Sandbox sandbox;
    const std::wstring package = sandbox.Folder() + L"Setup\\seven.msi";
};

TEST_F(PinnedInstall, TheRightDigestInstalls)
{
    const e2e::RunResult result =
        RunDiscScript(sandbox, {L"install|package=Setup\\seven.msi|ui-level=none|sha256=" + PinFor(package)});
    ASSERT_TRUE(e2e::EndedWith(result, 0)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    EXPECT_EQ(LineField(Journal().at(0), L"msi-result"), L"0");
}

// Checked on the copy in the installers directory and refused like a package whose hash does not match
// its signature: the hash-mismatch message, the abort flag, nothing installed, no installer result.
TEST_F(PinnedInstall, AWrongDigestAbortsWithTheHashMismatchMessageAndInstallsNothing)
{
    const e2e::RunResult result = RunDiscScript(
        sandbox,
        {L"install|package=Setup\\seven.msi|ui-level=none|name=Seven|message-id-hash-mismatch=235|sha256=" +
             std::wstring(kWrongDigest),
         L"abort", L"#not-reached"},
        {ui::PressOn(L"was corrupted during the download", IDOK)});

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_TRUE(ShowedBox(
        result,
        L"The installer file for \"Seven\" was corrupted during the download. Please run Setup again."))
        << e2e::Describe(result.dialogs);
    EXPECT_EQ(result.exitCode, 2u);
    EXPECT_FALSE(e2e::IsProductInstalled(e2e::kSevenProductCode));
    const Lines journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"failure");
    EXPECT_EQ(LineField(journal[0], L"msi-result"), L"");
    EXPECT_EQ(journal[2], L"#not-reached");
    const std::wstring copy = e2e::SetupDirectory() + L"Installers\\seven.msi";
    EXPECT_TRUE(e2e::LogHas(sandbox, L"The SHA-256 digest of '" + copy + L"' does not match: expected '" +
                                         kWrongDigest + L"'"));
    EXPECT_FALSE(e2e::LogHas(sandbox, L"Installing package"));
}

class PinnedExecute : public testing::Test
{
  protected:
    PinnedExecute() : sandbox(L"PinnedExecute"), stub(e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe"))
    {
        sandbox.SetProductKeyPresent();
    }

    e2e::Sandbox sandbox;
    std::wstring stub;
};

// The right digest starts the program, by CreateProcess and through the shell's elevation alike.
TEST_F(PinnedExecute, TheRightDigestStartsTheProgram)
{
    const std::wstring pin = L"|sha256=" + PinFor(stub);
    const e2e::RunResult result =
        RunDiscScript(sandbox, {L"execute|arg1=plain|program=Stub.exe|wait=yes" + pin,
                                L"execute|arg1=elevated|elevate=yes|program=Stub.exe|wait=yes" + pin});

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    Lines arguments;
    for (const std::wstring& start : e2e::StubStarts(stub))
        arguments.push_back(start.substr(start.rfind(L' ') + 1));
    EXPECT_EQ(arguments, (Lines{L"plain", L"elevated"}));
    for (const std::wstring& line : Journal())
        EXPECT_EQ(LineField(line, L"result"), L"success") << e2e::Narrow(line);
}

struct RefusedProgram
{
    const char* name;
    Lines script; // {PIN} stands for the pin
    const wchar_t* pin;
    const wchar_t* logged;
    const wchar_t* parentLogged = nullptr; // by the parent of an elevated copy
};

void PrintTo(const RefusedProgram& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedProgramTest : public PinnedExecute, public testing::WithParamInterface<RefusedProgram>
{
};

// Other bytes, or a pin that is no digest: the program is not started, the line fails and the script is
// aborted with the line's message, whatever `if-exists` says; elevated or in an elevated section alike.
TEST_P(RefusedProgramTest, IsNotStartedAndAbortsTheScript)
{
    Lines script;
    for (std::wstring line : GetParam().script)
    {
        if (const size_t at = line.find(L"{PIN}"); at != std::wstring::npos)
            line.replace(at, 5, GetParam().pin);
        script.push_back(line);
    }
    const e2e::RunResult result =
        RunDiscScript(sandbox, script, {ui::PressOn(L"Not the tested program.", IDOK)});

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(ShowedBox(result, L"Not the tested program.")) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::StubStarts(stub).empty());
    EXPECT_TRUE(e2e::LogHas(sandbox, GetParam().logged));
    if (GetParam().parentLogged != nullptr)
    {
        EXPECT_TRUE(e2e::LogHas(sandbox, GetParam().parentLogged));
    }
    EXPECT_FALSE(e2e::LogHas(sandbox, L"Launching with CreateProcess"));
    EXPECT_FALSE(e2e::LogHas(sandbox, L"Stub.exe', command line")); // the shell's start of the program
}

const wchar_t kExecuteLine[] =
    L"execute|if-exists=yes|message=Not the tested program.|program=Stub.exe|sha256={PIN}";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedProgramTest,
    testing::Values(
        RefusedProgram{
            "WrongDigest", {kExecuteLine, L"abort"}, kWrongDigest, L"' does not match: expected '"},
        RefusedProgram{"Elevate",
                       {std::wstring(kExecuteLine) + L"|elevate=yes", L"abort"},
                       kWrongDigest,
                       L"' does not match: expected '"},
        RefusedProgram{"InElevatedSection",
                       {L"requires-elevation", kExecuteLine, L"end-elevation", L"#after"},
                       kWrongDigest,
                       L"' does not match: expected '",
                       L"Elevated process returned exit code 2 (fail), aborting."},
        RefusedProgram{"NotADigest", {kExecuteLine, L"abort"}, kNotADigest, L"is not a SHA-256 digest."}),
    [](const testing::TestParamInfo<RefusedProgram>& info) { return info.param.name; });

} // namespace
