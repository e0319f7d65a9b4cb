// The elevated copy runs only the journal its parent saved, and writes nothing through a link. A copy is
// started here by hand, as another process of the user could start one, or by a real parent: Wine gives
// every process a full administrator token, so a copy started either way is as elevated as on Windows.
#include "ElevatedCopyArguments.h"
#include "HostLink.h"
#include "ProgramStubChecks.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

const Lines kJournal{L"#before|result=success", L"execute|program=Stub.exe|wait=yes"};

// A copy on a journal with an `execute` line runs it only when its command line carries the journal's digest.
struct DigestCase
{
    const char* name;
    const wchar_t* digestText; // "(file)": the digest of the journal; "(none)": no digest switch
    DWORD exitCode;
    const wchar_t* logged;
};

class HandStartedCopy : public testing::TestWithParam<DigestCase>
{
};

TEST_P(HandStartedCopy, RunsTheJournalOnlyWithItsDigest)
{
    const DigestCase& c = GetParam();
    e2e::Sandbox sandbox(L"ElevatedJournalDigest");
    sandbox.SetProductKeyPresent();
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    const std::wstring journal = e2e::JournalPath(L"Parent.tvxdat");
    e2e::WriteScriptFile(journal, kJournal);
    const std::string journalBytes = e2e::ReadFileBytes(journal).value();
    e2e::WriteFileBytes(sandbox.LogPath(), ""); // a copy only appends to the log its parent started

    e2e::RunOptions options;
    options.arguments = std::wstring(c.digestText) == L"(none)"
                            ? L"/elevated \"" + journal + L"\" 1 0"
                            : e2e::ElevatedCopyArguments(journal, L"1", L"0", c.digestText);
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, c.exitCode));
    EXPECT_TRUE(e2e::LogHas(sandbox, c.logged));
    const bool ran = c.exitCode == 0;
    EXPECT_EQ(e2e::StubStarts(stub).size(), ran ? 1u : 0u);
    EXPECT_EQ(e2e::ReadFileBytes(journal), journalBytes); // the parent's journal is only read
    EXPECT_EQ(e2e::JournalFiles(),
              ran ? (Lines{L"Parent.tvxdat", L"ParentSpawned1.tvxdat"}) : Lines{L"Parent.tvxdat"});
}

INSTANTIATE_TEST_SUITE_P(
    Digests, HandStartedCopy,
    testing::Values(
        DigestCase{"NoDigest", L"(none)", 2, L"No digest of the parent's saved script on the command line"},
        DigestCase{"WrongDigest", L"0000000000000000000000000000000000000000000000000000000000000000", 2,
                   L"as its parent saved it, aborting."},
        DigestCase{"MalformedDigest", L"not-a-digest", 2, L"Malformed digest of the parent's saved script"},
        DigestCase{"RightDigest", L"(file)", 0, L"Reading specified disc script from '"}),
    [](const testing::TestParamInfo<DigestCase>& info) { return std::string(info.param.name); });

// While its copy runs, the parent holds its saved journal: the program the copy starts cannot open it for
// writing. The copy ran, so it read the journal the parent saved and gave its digest for.
TEST(ElevatedJournal, TheParentHoldsItsSavedJournalWhileTheCopyRuns)
{
    e2e::Sandbox sandbox(L"ElevatedJournalHeld");
    sandbox.SetProductKeyPresent();
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    const std::wstring execute =
        L"execute|arg1=try-write:" + e2e::DiscScriptJournalPath() + L"|program=Stub.exe|wait=yes";
    sandbox.WriteScript(e2e::kDiscScript, {L"requires-elevation", execute, L"end-elevation"});

    const e2e::RunResult result = sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    ASSERT_EQ(e2e::StubStarts(stub).size(), 1u);
    EXPECT_EQ(e2e::ReadFileBytes(stub + L".write-error"), std::to_string(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(e2e::LogHas(sandbox, L" /journal-sha256:"));
    EXPECT_EQ(e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{}).front(),
              L"requires-elevation|result=success");
}

// A link planted in the setup directory where the copy writes: at its own journal's name, at its
// temporary file's name, or in place of the setup directory. The link's target keeps its bytes; only a
// link at the journal's name lets the copy finish, by replacing the link.
struct LinkCase
{
    const char* name;
    const wchar_t* linkName; // in the setup directory; empty: the setup directory itself is the link
    DWORD exitCode;
    size_t stubStarts; // the copy refuses a linked setup directory before it runs a line
    const wchar_t* logged;
};

class LinkInTheSetupDirectory : public testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkInTheSetupDirectory, LeavesTheLinksTargetAlone)
{
    const LinkCase& c = GetParam();
    e2e::Sandbox sandbox(L"ElevatedJournalLink");
    sandbox.SetProductKeyPresent();
    const std::wstring stub = e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe");
    const std::wstring victim = sandbox.Folder() + L"victim.txt";
    e2e::WriteFileBytes(victim, e2e::kVictimBytes);
    // The parent's journal lies outside the setup directory when that is the link.
    const bool folderLink = std::wstring(c.linkName).empty();
    const std::wstring journal =
        folderLink ? sandbox.Folder() + L"Parent.tvxdat" : e2e::JournalPath(L"Parent.tvxdat");
    const std::wstring setupFolder = e2e::SetupDirectory().substr(0, e2e::SetupDirectory().size() - 1);
    std::filesystem::create_directories(sandbox.Folder() + L"elsewhere");
    if (folderLink)
    {
        std::error_code error;
        std::filesystem::remove_all(setupFolder, error);
        ASSERT_FALSE(std::filesystem::exists(setupFolder)) << error.message();
        std::filesystem::create_directories(std::filesystem::path(setupFolder).parent_path());
    }
    else
    {
        std::filesystem::create_directories(setupFolder); // the link's folder
    }
    const HostLink link = HostLink::At(folderLink ? setupFolder : setupFolder + L"\\" + c.linkName,
                                       folderLink ? sandbox.Folder() + L"elsewhere" : victim);

    const e2e::RunResult result = e2e::RunHandStartedCopy(sandbox, journal, kJournal);

    EXPECT_TRUE(e2e::EndedWith(result, c.exitCode));
    EXPECT_EQ(e2e::ReadFileBytes(victim), e2e::kVictimBytes);
    EXPECT_TRUE(std::filesystem::is_empty(sandbox.Folder() + L"elsewhere"));
    EXPECT_EQ(e2e::StubStarts(stub).size(), c.stubStarts);
    EXPECT_TRUE(e2e::LogHas(sandbox, c.logged));
    if (c.exitCode == 0)
    {
        EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(L"ParentSpawned1.tvxdat")),
                  (Lines{L"#before|result=success", L"execute|program=Stub.exe|result=success|wait=yes"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkInTheSetupDirectory,
    testing::Values(
        LinkCase{"AtTheCopysJournal", L"ParentSpawned1.tvxdat", 0, 1, L"Writing command file back to '"},
        LinkCase{"AtItsTemporaryFile", L"ParentSpawned1.tvxdat.saving", 2, 1, L"Not writing '"},
        LinkCase{"AsTheSetupDirectory", L"", 2, 0, L"is a link or is reached through one, aborting."}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// `copy-file` in the copy writes as administrator into a folder its user may change: a link planted as
// the target folder fails the copy, a link at the file's name is replaced; the link's target keeps its
// bytes either way.
struct CopyLinkCase
{
    const char* name;
    bool folderLink; // the target folder is the link; else the file's name in it is
    const wchar_t* result;
};

class CopyFileThroughALink : public testing::TestWithParam<CopyLinkCase>
{
};

TEST_P(CopyFileThroughALink, LeavesTheLinksTargetAlone)
{
    const CopyLinkCase& c = GetParam();
    e2e::Sandbox sandbox(L"ElevatedCopyFileLink");
    sandbox.SetProductKeyPresent();
    const std::wstring victim = e2e::PlaceVictim(sandbox, L"payload.txt");
    const std::wstring source = sandbox.Folder() + L"payload.txt";
    e2e::WriteFileBytes(source, "the payload");
    const std::wstring target = e2e::SetupDirectory() + L"Files";
    std::filesystem::create_directories(c.folderLink ? e2e::SetupDirectory() : target);
    const HostLink link =
        HostLink::At(c.folderLink ? target : target + L"\\payload.txt",
                     c.folderLink ? std::filesystem::path(victim).parent_path().wstring() : victim);

    const e2e::RunResult result = e2e::RunHandStartedCopy(
        sandbox, e2e::JournalPath(L"Parent.tvxdat"), {L"copy-file|source=" + source + L"|target=" + target});

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(e2e::ReadFileBytes(victim), e2e::kVictimBytes);
    const Lines copyJournal = e2e::ReadScript(e2e::JournalPath(L"ParentSpawned1.tvxdat")).value_or(Lines{});
    ASSERT_EQ(copyJournal.size(), 1u);
    EXPECT_EQ(e2e::LineField(copyJournal[0], L"result"), c.result);
    if (!c.folderLink)
    {
        EXPECT_EQ(e2e::ReadFileBytes(target + L"\\payload.txt"), "the payload");
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CopyFileThroughALink,
                         testing::Values(CopyLinkCase{"AsTheTargetFolder", true, L"failure"},
                                         CopyLinkCase{"AtTheFilesName", false, L"success"}),
                         [](const testing::TestParamInfo<CopyLinkCase>& info)
                         { return std::string(info.param.name); });

// The copy's Windows Installer log goes to the folder of the user's logging configuration: a folder of
// the user's own takes it, a link is refused, so that the installer never writes as administrator where
// the link points.
struct MsiLogCase
{
    const char* name;
    const wchar_t* folder; // below the logging folder (the sandbox); "Linked" is a link
    const wchar_t* result;
};

class ElevatedCopyMsiLog : public testing::TestWithParam<MsiLogCase>
{
};

TEST_P(ElevatedCopyMsiLog, IsEnabledOnlyInAFolderThatIsNoLink)
{
    const MsiLogCase& c = GetParam();
    e2e::Sandbox sandbox(L"ElevatedMsiLogLink");
    sandbox.SetProductKeyPresent();
    const std::wstring victim = e2e::PlaceVictim(sandbox, L"msi.log");
    std::filesystem::create_directories(sandbox.Folder() + L"Plain");
    const HostLink link =
        HostLink::At(sandbox.Folder() + L"Linked", std::filesystem::path(victim).parent_path().wstring());

    const e2e::RunResult result = e2e::RunHandStartedCopy(
        sandbox, e2e::JournalPath(L"Parent.tvxdat"),
        {L"enable-msi-log|file-path=" + std::wstring(c.folder) + L"\\msi.log|force=yes|log-mode=32767"});

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    const Lines copyJournal = e2e::ReadScript(e2e::JournalPath(L"ParentSpawned1.tvxdat")).value_or(Lines{});
    ASSERT_EQ(copyJournal.size(), 1u);
    EXPECT_EQ(e2e::LineField(copyJournal[0], L"result"), c.result);
    EXPECT_EQ(e2e::ReadFileBytes(victim), e2e::kVictimBytes);
}

INSTANTIATE_TEST_SUITE_P(Folders, ElevatedCopyMsiLog,
                         testing::Values(MsiLogCase{"OfTheUser", L"Plain", L"success"},
                                         MsiLogCase{"ALink", L"Linked", L"failure"}),
                         [](const testing::TestParamInfo<MsiLogCase>& info)
                         { return std::string(info.param.name); });
} // namespace
