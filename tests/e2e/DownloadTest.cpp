// Downloads through BITS from the tests' HTTP server: the foreground download behind the progress
// dialog, relative URIs and target paths, failures, the takeover of a background job within a run and
// across runs, and the web script. Every BITS job a test starts ends inside it (completed by the program,
// or cancelled by its failure path); cancelling a running transfer happens only in DownloadCancel, which
// runs in a Wine session of its own.
#include "DownloadServer.h"
#include "ElevatedCopyArguments.h"
#include "HostLink.h"
#include "RunRecords.h"

#include "platform/ComPtr.h"
#include "system/download/BitsClient.h"

#include <bits.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <optional>

namespace
{
using e2e::LineField;

std::vector<std::wstring> Journal()
{
    return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(std::vector<std::wstring>{});
}

std::string FileBytes(const std::wstring& path)
{
    return e2e::ReadFileBytes(path).value_or("(missing)");
}

bool IsJobId(const std::wstring& id)
{
    if (id.size() != 38 || id.front() != L'{' || id.back() != L'}')
        return false;
    for (size_t i = 1; i < 37; ++i)
    {
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (hyphen ? id[i] != L'-' : !(std::iswdigit(id[i]) || (id[i] >= L'A' && id[i] <= L'F')))
            return false;
    }
    return true;
}

// The state of the BITS job of that ID, none when BITS holds no such job (or refuses every call, as
// Wine's does for a while after a transfer was cancelled).
std::optional<BG_JOB_STATE> BitsJobState(const std::wstring& id)
{
    constexpr CLSID managerClass = {
        0x4991D34B, 0x80A1, 0x4291, {0x83, 0xB6, 0x33, 0x28, 0x36, 0x6B, 0x90, 0x97}};
    constexpr IID managerInterface = {
        0x5CE34C0D, 0x0DC9, 0x4C1F, {0x89, 0x7C, 0xDA, 0xA1, 0xB7, 0x8C, 0xEE, 0x7C}};
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    std::optional<BG_JOB_STATE> state;
    {
        ComPtr<IBackgroundCopyManager> manager;
        ComPtr<IBackgroundCopyJob> job;
        GUID guid{};
        BG_JOB_STATE read = BG_JOB_STATE_ERROR;
        if (SUCCEEDED(CLSIDFromString(id.c_str(), &guid)) &&
            SUCCEEDED(CoCreateInstance(managerClass, nullptr, CLSCTX_LOCAL_SERVER, managerInterface,
                                       manager.PutVoid())) &&
            SUCCEEDED(manager->GetJob(guid, job.Put())) && SUCCEEDED(job->GetState(&read)))
            state = read;
    }
    if (initialised)
        CoUninitialize();
    return state;
}

e2e::RunResult RunDiscScript(const e2e::Sandbox& sandbox, const std::vector<std::wstring>& lines,
                             std::vector<ui::Response> responses, const std::wstring& arguments = {})
{
    sandbox.WriteScript(e2e::kDiscScript, lines);
    e2e::RunOptions options;
    options.responses = std::move(responses);
    options.arguments = arguments;
    return sandbox.Run(options);
}

TEST(Download, ForegroundShowsTheProgressDialogAndPutsTheFileInPlace)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring uri = e2e::ServerRoot() + L"slow/3000000";
    const e2e::RunResult result = RunDiscScript(
        sandbox, {L"download|uri=" + uri + L"|name=Big file|file-path=Downloads\\big.bin", L"#after"},
        {e2e::WatchProgressDialog()});

    ASSERT_TRUE(e2e::EndedWith(result, 0)) << e2e::Describe(result.dialogs);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    const ui::DialogInfo& dialog = result.dialogs[0];
    EXPECT_EQ(dialog.caption, L"Solmar Setup");
    EXPECT_NE(dialog.text.find(L"Downloading Big file..."), std::wstring::npos) << e2e::Narrow(dialog.text);
    // Wine's BITS never learns the size: the size line keeps its template text.
    EXPECT_NE(dialog.text.find(L"Progress..."), std::wstring::npos) << e2e::Narrow(dialog.text);
    EXPECT_TRUE(dialog.HasButton(IDCANCEL));
    EXPECT_FALSE(dialog.HasButton(IDOK));

    const std::wstring target = e2e::SetupDirectory() + L"Downloads\\big.bin";
    EXPECT_TRUE(FileBytes(target) == e2e::PatternBytes(3000000)) << "the downloaded file differs";
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(LineField(journal[0], L"file-path"), target);
    EXPECT_EQ(LineField(journal[0], L"uri"), uri);
    EXPECT_TRUE(IsJobId(LineField(journal[0], L"copy-job-id"))) << e2e::Narrow(journal[0]);
    EXPECT_EQ(LineField(journal[1], L"result"), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Creating BITS job with foreground priority."));
}

// Relative URIs are appended to the root URI of `self`; target paths without a drive or a share go
// into the setup directory; a file without Content-Length arrives whole; a special-folder name is
// registered for later lines.
TEST(Download, RelativeUrisUnderSelfAndTargetPaths)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring root = e2e::ServerRoot();
    const std::wstring absoluteTarget = sandbox.Folder() + L"given\\abs.bin";
    const e2e::RunResult result =
        RunDiscScript(sandbox,
                      {L"self|uri=" + root + L"files/",
                       L"download|uri=pattern/1048575|name=one|file-path=one.bin|special-folder-name=One",
                       L"download|uri=nolength/70000|name=two|file-path=deeper\\two.bin",
                       L"download|uri=" + root + L"pattern/10|name=three|file-path=" + absoluteTarget,
                       L"download|uri=pattern/20|name=four|file-path=%One%"},
                      {e2e::WatchProgressDialog(), e2e::WatchProgressDialog(), e2e::WatchProgressDialog(),
                       e2e::WatchProgressDialog()});

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    const std::wstring setup = e2e::SetupDirectory();
    EXPECT_TRUE(FileBytes(setup + L"deeper\\two.bin") == e2e::PatternBytes(70000));
    EXPECT_TRUE(FileBytes(absoluteTarget) == e2e::PatternBytes(10));
    // The last line wrote over the file that %One% names.
    EXPECT_TRUE(FileBytes(setup + L"one.bin") == e2e::PatternBytes(20));
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"repeat");
    EXPECT_EQ(LineField(journal[1], L"uri"), root + L"files/pattern/1048575");
    EXPECT_EQ(LineField(journal[1], L"file-path"), setup + L"one.bin");
    EXPECT_EQ(LineField(journal[2], L"file-path"), setup + L"deeper\\two.bin");
    EXPECT_EQ(LineField(journal[3], L"file-path"), absoluteTarget);
    EXPECT_EQ(LineField(journal[4], L"file-path"), setup + L"one.bin");
    for (const std::wstring& line : journal)
    {
        if (!line.starts_with(L"self|"))
        {
            EXPECT_EQ(LineField(line, L"result"), L"success") << e2e::Narrow(line);
        }
    }
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"Generated full URI from relative path: '" + root + L"files/nolength/70000'."));
}

struct FailureCase
{
    const char* name;
    bool refusedPort;
    const wchar_t* path;
    const wchar_t* logLine;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class DownloadFailure : public testing::TestWithParam<FailureCase>
{
};

// A failed foreground download shows the failure box, records "failure" and the job ID, and ends the
// run with 2 before the next line.
TEST_P(DownloadFailure, ShowsTheBoxRecordsFailureAndEndsTheRun)
{
    const FailureCase& c = GetParam();
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const e2e::RunResult result = RunDiscScript(
        sandbox,
        {L"download|uri=" + e2e::ServerRoot(c.refusedPort) + c.path + L"|name=x|file-path=x.bin", L"#after"},
        {e2e::WatchProgressDialog(), ui::PressOn(e2e::kDownloadFailed, IDOK)});

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"failure");
    EXPECT_TRUE(IsJobId(LineField(journal[0], L"copy-job-id")));
    EXPECT_EQ(journal[1], L"#after");
    bool boxSeen = false;
    for (const ui::DialogInfo& box : result.dialogs)
        boxSeen = boxSeen || (box.text == e2e::kDownloadFailed && box.caption == L"Solmar Setup");
    EXPECT_TRUE(boxSeen) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::LogHas(sandbox, c.logLine));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Return code 'fail', canceling BITS download jobs."));
    EXPECT_FALSE(e2e::ReadFileBytes(e2e::SetupDirectory() + L"x.bin").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, DownloadFailure,
    testing::Values(
        // Wine's BITS has no description for the HTTP error it reports.
        FailureCase{"NotFound", false, L"missing.bin",
                    L"Failed to download file, failed to retrieve error description."},
        FailureCase{"RefusedPort", true, L"pattern/10",
                    L"Failed to download file, failed to retrieve copy job's error information."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Download, MissingParameterEndsTheRunWithoutAResult)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const e2e::RunResult result = RunDiscScript(sandbox, {L"download|uri=x|file-path=x.bin", L"#after"}, {});
    EXPECT_TRUE(e2e::EndedWith(result, 2));
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"download|file-path=x.bin|uri=x", L"#after"}));
    EXPECT_TRUE(e2e::LogHas(sandbox,
                            L"One of the requried parameters is missing: 'uri' is 'x', 'name' is '' and "
                            L"'file-path' is 'x.bin'."));
}

// A background line starts a job and keeps no result; the foreground line of the same URI takes the
// job over (with the dialog while it runs, or by completing it) and both lines get its result.
TEST(Download, ForegroundTakesOverTheBackgroundJobOfTheSameRun)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring uri = e2e::ServerRoot() + L"slow/2000000";
    const std::wstring download = L"download|uri=" + uri + L"|name=Taken|file-path=taken.bin";
    const e2e::RunResult result = RunDiscScript(
        sandbox, {download + L"|background=yes", L"#between", download}, {e2e::WatchProgressDialog()});

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(FileBytes(e2e::SetupDirectory() + L"taken.bin") == e2e::PatternBytes(2000000));
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    const std::wstring id = LineField(journal[0], L"copy-job-id");
    EXPECT_TRUE(IsJobId(id));
    EXPECT_EQ(LineField(journal[2], L"copy-job-id"), id);
    EXPECT_EQ(LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(LineField(journal[2], L"result"), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Found existing copy job with JobID '" + id + L"', state "));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Setting result for line number 0: 'download' to 'success'."));
    EXPECT_FALSE(e2e::LogHas(sandbox, L"Creating BITS job with foreground priority."));
}

// The usual case for a small file: the background job has finished by the time the foreground line
// comes. The takeover completes the job, which puts the file in place.
TEST(Download, ForegroundTakesOverABackgroundJobThatHasFinished)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring download =
        L"download|uri=" + e2e::ServerRoot() + L"pattern/5000|name=Small|file-path=small.bin";
    const e2e::RunResult result =
        RunDiscScript(sandbox, {download + L"|background=yes", L"wait|seconds=3", download}, {});

    ASSERT_TRUE(e2e::EndedWith(result, 0)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Existing copy job state is 'transferred'"));
    EXPECT_TRUE(FileBytes(e2e::SetupDirectory() + L"small.bin") == e2e::PatternBytes(5000));
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(LineField(journal[2], L"result"), L"success");
}

// A background job left by an earlier run, as BITS keeps it between runs.
class EarlierRunsJob
{
  public:
    EarlierRunsJob(const std::wstring& uri, const std::wstring& target)
    {
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        // A failure would show the client's box in this process: the watcher closes it and tells.
        ui::DialogWatcher watcher(GetCurrentProcessId(), {});
        BitsClient client;
        bool foundExisting = false;
        started = client.Download(uri, L"Later", target, true, id, foundExisting);
        watcher.Stop();
        unexpected = watcher.Unexpected();
    }
    ~EarlierRunsJob()
    {
        if (SUCCEEDED(com))
            CoUninitialize();
    }

    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring id;
    bool started = false;
    std::vector<ui::DialogInfo> unexpected;
};

// A run that ended after the background line left it without result and its job under way; the next run
// of the journal finds the job by the stored ID, and its foreground line takes it over.
TEST(Download, ForegroundTakesOverTheBackgroundJobOfAnEarlierRun)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring uri = e2e::ServerRoot() + L"slow/3000000";
    const std::wstring target = e2e::SetupDirectory() + L"later.bin";
    const EarlierRunsJob earlier(uri, target);
    ASSERT_TRUE(earlier.started) << e2e::Describe(earlier.unexpected);
    const std::wstring id = earlier.id;
    ASSERT_TRUE(IsJobId(id));
    const std::wstring download = L"download|uri=" + uri + L"|name=Later|file-path=later.bin";
    e2e::WriteScriptFile(
        e2e::DiscScriptJournalPath(),
        {L"download|background=yes|copy-job-id=" + id + L"|file-path=" + target + L"|name=Later|uri=" + uri,
         L"#between|result=success", download});

    // The run resumes on the journal as a restart would.
    e2e::RunOptions options;
    options.arguments = L"\"" + e2e::DiscScriptJournalPath() + L"\"";
    options.responses = {e2e::WatchProgressDialog()};
    const e2e::RunResult second = sandbox.Run(options);
    ASSERT_TRUE(e2e::EndedWith(second, 0));
    EXPECT_TRUE(FileBytes(target) == e2e::PatternBytes(3000000));
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(LineField(journal[0], L"copy-job-id"), id);
    EXPECT_EQ(LineField(journal[2], L"copy-job-id"), id);
    EXPECT_EQ(LineField(journal[0], L"result"), L"success");
    EXPECT_EQ(LineField(journal[2], L"result"), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Found existing copy job with JobID '" + id + L"'."));
}

// The typical run: the parent starts a background job; the foreground line of the same URI inside an
// elevated section is run by the elevated copy, which finds the job again through the ID on the background
// line of the saved journal and takes it over.
TEST(Download, ElevatedCopyTakesOverTheParentsBackgroundJob)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring uri = e2e::ServerRoot() + L"slow/2000000";
    const std::wstring download = L"download|uri=" + uri + L"|name=Shared|file-path=shared.bin";
    const e2e::RunResult result = RunDiscScript(
        sandbox, {download + L"|background=yes", L"requires-elevation", download, L"end-elevation"},
        {e2e::WatchProgressDialog()});

    ASSERT_TRUE(e2e::EndedWith(result, 0)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(FileBytes(e2e::SetupDirectory() + L"shared.bin") == e2e::PatternBytes(2000000));
    const std::vector<std::wstring> copy =
        e2e::ReadScript(e2e::JournalPath(L"Pavex4DiscScriptSpawned1.tvxdat"))
            .value_or(std::vector<std::wstring>{});
    ASSERT_EQ(copy.size(), 4u);
    const std::wstring id = LineField(Journal().at(0), L"copy-job-id");
    EXPECT_TRUE(IsJobId(id));
    EXPECT_EQ(LineField(copy[0], L"copy-job-id"), id);
    EXPECT_EQ(LineField(copy[2], L"copy-job-id"), id);
    EXPECT_EQ(LineField(copy[0], L"result"), L"success");
    EXPECT_EQ(LineField(copy[2], L"result"), L"success");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Found existing copy job with JobID '" + id + L"', state "));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Creating BITS job with"), 1u); // the parent's only
}

// The elevated copy downloads as administrator into the setup directory, which its user may write: a
// link planted as the target's folder or at the target's name must not let it delete or write anything
// elsewhere. The copy refuses the download before a job is made; the link's target keeps its bytes.
struct LinkedTargetCase
{
    const char* name;
    const wchar_t* filePath; // in the setup directory
    const wchar_t* linkName; // the link, in the setup directory; it points into the sandbox
    const wchar_t* logged;
};

class ElevatedCopyDownloadTarget : public testing::TestWithParam<LinkedTargetCase>
{
};

TEST_P(ElevatedCopyDownloadTarget, ALinkedTargetIsRefusedAndItsTargetKeepsItsBytes)
{
    const LinkedTargetCase& c = GetParam();
    e2e::Sandbox sandbox(L"DownloadLink");
    sandbox.SetProductKeyPresent();
    const std::wstring victim = e2e::PlaceVictim(sandbox, L"victim.bin");
    std::filesystem::create_directories(e2e::SetupDirectory());
    const bool folderLink = std::wstring(c.linkName) == L"Linked";
    const HostLink link =
        HostLink::At(e2e::SetupDirectory() + c.linkName,
                     folderLink ? std::filesystem::path(victim).parent_path().wstring() : victim);

    e2e::RunOptions options;
    options.responses = {ui::PressOn(e2e::kDownloadFailed, IDOK)};
    const e2e::RunResult result = e2e::RunHandStartedCopy(
        sandbox, e2e::JournalPath(L"Parent.tvxdat"),
        {L"download|uri=" + e2e::ServerRoot() + L"pattern/1000|name=Linked|file-path=" + c.filePath},
        options);

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    EXPECT_EQ(e2e::ReadFileBytes(victim), e2e::kVictimBytes);
    EXPECT_TRUE(e2e::LogHas(sandbox, c.logged));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Creating BITS job with"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ElevatedCopyDownloadTarget,
    testing::Values(LinkedTargetCase{"AsTheTargetsFolder", L"Linked\\victim.bin", L"Linked",
                                     L"is a link, is reached through one or cannot be opened"},
                    LinkedTargetCase{"AtTheTargetsName", L"victim.bin", L"victim.bin",
                                     L"is no ordinary file of its folder or cannot be removed"}),
    [](const testing::TestParamInfo<LinkedTargetCase>& info) { return std::string(info.param.name); });

// A URL on the command line: the script is downloaded into the setup directory, gets a `self` line with
// its folder as the root URI, and its relative downloads come from that folder.
TEST(WebScript, DownloadedScriptRunsWithItsFolderAsRootUri)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    e2e::PublishScript(L"web/WebOne.tvxdat", {L"#web", L"download|uri=pattern/4000|name=w|file-path=w.bin"});
    const std::wstring folder = e2e::ServerRoot() + L"web/";
    sandbox.WriteScript(e2e::kDiscScript, {L"#disc"});
    e2e::RunOptions options;
    options.arguments = folder + L"WebOne.tvxdat";
    options.responses = {e2e::WatchProgressDialog(), e2e::WatchProgressDialog()};
    const e2e::RunResult result = sandbox.Run(options);

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    const std::vector<std::wstring> journal =
        e2e::ReadScript(e2e::JournalPath(L"WebOne.tvxdat")).value_or(std::vector<std::wstring>{});
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], L"self|result=repeat|uri=" + folder);
    EXPECT_EQ(journal[1], L"#web|result=success");
    EXPECT_EQ(LineField(journal[2], L"uri"), folder + L"pattern/4000");
    EXPECT_EQ(LineField(journal[2], L"result"), L"success");
    EXPECT_TRUE(FileBytes(e2e::SetupDirectory() + L"w.bin") == e2e::PatternBytes(4000));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Downloading web script from '" + folder +
                                         L"WebOne.tvxdat', writing to '" + e2e::SetupDirectory() +
                                         L"WebOne.tvxdat'."));
}

TEST(WebScript, MissingWebScriptFailsWithTheBox)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    e2e::RunOptions options;
    options.arguments = e2e::ServerRoot() + L"web/Missing.tvxdat";
    options.responses = {e2e::WatchProgressDialog(), ui::PressOn(e2e::kDownloadFailed, IDOK)};
    const e2e::RunResult result = sandbox.Run(options);
    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
}

// An elevated copy started without a script downloads nothing: it makes the BITS service startable (a
// disabled one starts on demand; here it is already on demand) and ends.
TEST(WebScript, ElevatedCopyWithoutScriptOnlyMakesBitsStartable)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    e2e::WriteFileBytes(sandbox.LogPath(), ""); // a copy only appends to the log its parent started
    e2e::RunOptions options;
    options.arguments = L"/elevated";
    const e2e::RunResult result = sandbox.Run(options);
    EXPECT_TRUE(e2e::EndedWith(result, 0)) << e2e::Describe(result.dialogs);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Service 'BITS' configuration is 3."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Successfully enabled BITS service, exiting elevated instance."));
    EXPECT_FALSE(e2e::LogHas(sandbox, L"Creating BITS background copy manager."));
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
}

// A Windows older than the line's version (10.0 with a service pack 1 here) runs the long-term-support
// script in place of the current one; the journal is the downloaded script's. A newer one goes on.
TEST(LtsScript, OlderWindowsSwitchesToTheDownloadedScript)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    e2e::PublishScript(L"lts/Lts.tvxdat", {L"#lts", L"download|uri=pattern/300|name=l|file-path=l.bin"});
    const std::wstring folder = e2e::ServerRoot() + L"lts/";
    const e2e::RunResult result = RunDiscScript(
        sandbox,
        {L"check-if-lts-version|version=10.0.0.0|lts-script-url=" + folder + L"Unused.tvxdat", L"#current",
         L"check-if-lts-version|version=10.0.1.0|lts-script-url=" + folder + L"Lts.tvxdat", L"#not-run"},
        {e2e::WatchProgressDialog(), e2e::WatchProgressDialog()});

    ASSERT_TRUE(e2e::EndedWith(result, 0));
    const std::vector<std::wstring> journal =
        e2e::ReadScript(e2e::JournalPath(L"Lts.tvxdat")).value_or(std::vector<std::wstring>{});
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], L"self");
    EXPECT_EQ(journal[1], L"#lts|result=success");
    EXPECT_EQ(LineField(journal[2], L"uri"), folder + L"pattern/300");
    EXPECT_EQ(LineField(journal[2], L"result"), L"success");
    EXPECT_TRUE(FileBytes(e2e::SetupDirectory() + L"l.bin") == e2e::PatternBytes(300));
    EXPECT_TRUE(
        e2e::LogHas(sandbox, L"This OS requires the LTS update script, downloading a new script from '" +
                                 folder + L"Lts.tvxdat'"));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"This OS requires the LTS update script"), 1u);
    // Each check logs both versions through the version test, as start-up does.
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Current OS version: Major Version 10, Minor Version 0"),
              3u);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Required OS version: Major Version 10, Minor Version 0, Major Service "
                                     L"Pack 1, Minor Service Pack 0, Build Number 0"));
}

// A long-term-support script that cannot be downloaded ends the run with 2, and the run's own journal is
// saved: the lines before are done, the check is open for the next run, and nothing is written under
// the missing script's name.
TEST(LtsScript, AFailedDownloadSavesTheRunsOwnJournal)
{
    e2e::Sandbox sandbox(L"Download");
    sandbox.SetProductKeyPresent();
    const std::wstring check =
        L"check-if-lts-version|lts-script-url=" + e2e::ServerRoot() + L"lts/Missing.tvxdat|version=99";
    const e2e::RunResult result =
        RunDiscScript(sandbox, {L"#current", check, L"#not-run"},
                      {e2e::WatchProgressDialog(), ui::PressOn(e2e::kDownloadFailed, IDOK)});

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"#current|result=success", check, L"#not-run"}));
    const std::wstring journalPath = e2e::DiscScriptJournalPath();
    EXPECT_EQ(e2e::JournalFiles(),
              std::vector<std::wstring>{journalPath.substr(journalPath.rfind(L'\\') + 1)});
}

// Cancel, Esc, Enter and the close box all ask the question; No resumes the job, Yes cancels it and the
// run ends with the failure box and 2. Runs in a Wine session of its own (see CMakeLists.txt).
TEST(DownloadCancel, QuestionOnEveryWayOutNoResumesYesCancels)
{
    e2e::Sandbox sandbox(L"DownloadCancel");
    sandbox.SetProductKeyPresent();
    std::vector<std::wstring> questions;
    bool stillOpenAfterNo = true;
    ui::Response drive = e2e::WatchProgressDialog();
    drive.before = [&](HWND dialog)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(dialog, &processId);
        const auto ask = [&](const std::function<void()>& action, int answer)
        {
            action();
            const auto question = ui::WaitForDialog(processId, 10000, {dialog});
            if (!question)
                return;
            questions.push_back(question->text);
            ui::PressButton(question->window, answer);
            Sleep(300);
            stillOpenAfterNo = stillOpenAfterNo && (answer != IDNO || IsWindowVisible(dialog));
        };
        ask([&] { ui::PressButton(dialog, IDCANCEL); }, IDNO);
        ask([&] { ui::SendEscape(dialog); }, IDNO);
        ask([&] { ui::SendEnter(dialog); }, IDNO);
        ask([&] { ui::CloseBox(dialog); }, IDNO);
        ask([&] { ui::PressButton(dialog, IDCANCEL); }, IDYES);
    };
    const e2e::RunResult result = RunDiscScript(
        sandbox, {L"download|uri=" + e2e::ServerRoot() + L"slow/30000000|name=c|file-path=c.bin", L"#after"},
        {drive, ui::PressOn(e2e::kDownloadFailed, IDOK)});

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    EXPECT_EQ(questions, std::vector<std::wstring>(5, L"Do you want to cancel Setup?"));
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_EQ(
        e2e::Occurrences(sandbox.ReadLog(), L"Cancel download dialog displayed, user declined to abort."),
        4u);
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Cancel download dialog displayed, user chose to abort."));
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(LineField(journal[0], L"result"), L"failure");
    EXPECT_EQ(journal[1], L"#after");
    EXPECT_FALSE(e2e::ReadFileBytes(e2e::SetupDirectory() + L"c.bin").has_value());
}

// A run that fails cancels the background jobs it started (or found again). Runs in a Wine session of
// its own: the job is still transferring when it is cancelled.
TEST(DownloadCancel, FailedRunCancelsItsBackgroundJobs)
{
    e2e::Sandbox sandbox(L"DownloadCancel");
    sandbox.SetProductKeyPresent();
    const std::wstring uri = e2e::ServerRoot() + L"slow/30000000";
    const e2e::RunResult result = RunDiscScript(
        sandbox,
        {L"download|background=yes|uri=" + uri + L"|name=b|file-path=b.bin",
         L"download|uri=" + e2e::ServerRoot(true) + L"pattern/10|name=f|file-path=f.bin", L"#after"},
        {e2e::WatchProgressDialog(), ui::PressOn(e2e::kDownloadFailed, IDOK)});

    EXPECT_TRUE(e2e::EndedWith(result, 2)) << e2e::Describe(result.dialogs);
    const std::vector<std::wstring> journal = Journal();
    ASSERT_EQ(journal.size(), 3u);
    const std::wstring id = LineField(journal[0], L"copy-job-id");
    EXPECT_TRUE(IsJobId(id));
    EXPECT_EQ(LineField(journal[0], L"result"), L"");
    EXPECT_EQ(LineField(journal[1], L"result"), L"failure");
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Cancelling background copy job with source URI '" + uri +
                                         L"', JobID '" + id + L"'."));
    EXPECT_FALSE(e2e::LogHas(sandbox, L"Could not find copy job."));
    EXPECT_FALSE(e2e::ReadFileBytes(e2e::SetupDirectory() + L"b.bin").has_value());
    const std::optional<BG_JOB_STATE> state = BitsJobState(id);
    EXPECT_TRUE(!state || *state == BG_JOB_STATE_CANCELLED) << "job state " << static_cast<int>(*state);
}

} // namespace
