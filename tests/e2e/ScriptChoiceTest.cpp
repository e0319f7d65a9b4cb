// Which script a run reads and where it writes its journal: the fixed names beside the program, a
// path on the command line (quoted, relative), an elevated copy's arguments, and the runs that end
// before any script is read.
#include "DownloadServer.h"
#include "ElevatedCopyArguments.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr wchar_t kUpdate[] = L"Pavex4UpdateScript.tvxdat";

// "{dir}" stands for the sandbox folder, "{setup}" for the setup directory.
std::wstring Expand(std::wstring text, const e2e::Sandbox& sandbox)
{
    const std::pair<std::wstring, std::wstring> placeholders[] = {{L"{dir}", sandbox.Folder()},
                                                                  {L"{setup}", e2e::SetupDirectory()}};
    for (const auto& [name, value] : placeholders)
    {
        for (size_t at = text.find(name); at != std::wstring::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    }
    return text;
}

struct ScriptFile
{
    std::wstring relativePath;
    std::wstring marker; // its one line, a comment naming the file
};

struct ChoiceCase
{
    const char* name;
    std::vector<ScriptFile> files;
    std::wstring arguments;
    DWORD exitCode;
    std::wstring journal;       // the one journal expected in the setup directory; empty: none
    std::wstring journalMarker; // the line it holds, done
    std::vector<std::wstring> logLines;
};

const ChoiceCase kChoiceCases[] = {
    {"DiscScriptBeatsUpdateScript",
     {{e2e::kDiscScript, L"#disc"}, {kUpdate, L"#update"}},
     L"",
     0,
     L"Pavex4DiscScript.tvxdat",
     L"#disc|result=success",
     {L"No script file specified on the command line, reading from default local disc script file "
      L"'{dir}Setup\\Pavex4DiscScript.tvxdat', writing to '{setup}Pavex4DiscScript.tvxdat'."}},
    {"UpdateScriptBeatsAnySetupScript",
     {{kUpdate, L"#update"}, {L"Setup\\Other.tvxdat", L"#other"}},
     L"",
     0,
     L"Pavex4UpdateScript.tvxdat",
     L"#update|result=success",
     {L"No script file specified on the command line, reading from downloaded update script file "
      L"'{dir}Pavex4UpdateScript.tvxdat', writing to '{setup}Pavex4UpdateScript.tvxdat'."}},
    {"AnySetupScriptGivesTheJournalItsName",
     {{L"Setup\\Custom.tvxdat", L"#custom"}},
     L"",
     0,
     L"Custom.tvxdat",
     L"#custom|result=success",
     {L"reading from downloaded update script file '{dir}Setup\\Custom.tvxdat', writing to "
      L"'{setup}Custom.tvxdat'."}},
    {"QuotedPathWithSpacesBeatsTheDiscScript",
     {{L"My Scripts\\Spaced Name.tvxdat", L"#spaced"}, {e2e::kDiscScript, L"#disc"}},
     L"\"{dir}My Scripts\\Spaced Name.tvxdat\"",
     0,
     L"Spaced Name.tvxdat",
     L"#spaced|result=success",
     {L"Reading specified disc script from '{dir}My Scripts\\Spaced Name.tvxdat', writing to "
      L"'{setup}Spaced Name.tvxdat'."}},
    // Without the closing quote the path runs to the end of the command line.
    {"UnclosedQuoteRunsToTheEnd",
     {{L"My Scripts\\Spaced Name.tvxdat", L"#spaced"}},
     L"\"{dir}My Scripts\\Spaced Name.tvxdat",
     0,
     L"Spaced Name.tvxdat",
     L"#spaced|result=success",
     {L"Reading specified disc script from '{dir}My Scripts\\Spaced Name.tvxdat', writing to "
      L"'{setup}Spaced Name.tvxdat'."}},
    // The test's current folder is not the program's: the path is found beside the program.
    {"RelativePathIsTakenFromTheProgramsFolder",
     {{L"Scripts\\Relative.tvxdat", L"#relative"}},
     L"Scripts\\Relative.tvxdat",
     0,
     L"Relative.tvxdat",
     L"#relative|result=success",
     {L"Reading specified disc script from '{dir}Scripts\\Relative.tvxdat', writing to "
      L"'{setup}Relative.tvxdat'."}},
    // The default web script's host does not exist here: the run ends as a failed download.
    {"NoScriptAtAllDownloadsTheWebScript",
     {},
     L"",
     2,
     L"",
     L"",
     {L"No script specified on command line, downloading script."}},
    {"MissingScriptFileFails",
     {{e2e::kDiscScript, L"#disc"}},
     L"\"{dir}Missing.tvxdat\"",
     2,
     L"",
     L"",
     {L"LoadScriptFile\tFile not found, aborting.", L"Run\tFile not found, aborting."}},
    {"WebAddressIsDownloadedEvenBesideADiscScript",
     {{e2e::kDiscScript, L"#disc"}},
     L"https://127.0.0.1:9/Pavex4WebScript.tvxdat",
     2,
     L"",
     L"",
     {L"Command line argument is a web script path."}},
};

void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case runs the program once, as a test of its own with its own time bound.
class ScriptChoiceCases : public testing::TestWithParam<ChoiceCase>
{
};

TEST_P(ScriptChoiceCases, ReadsTheFirstScriptThatAppliesAndJournalsItInTheSetupDirectory)
{
    const ChoiceCase& c = GetParam();
    e2e::Sandbox sandbox(L"ScriptChoice");
    sandbox.SetProductKeyPresent();
    for (const ScriptFile& file : c.files)
        sandbox.WriteScript(file.relativePath, {file.marker});

    e2e::RunOptions options;
    options.arguments = Expand(c.arguments, sandbox);
    // A web script's download shows the progress dialog and, failing, the failure box.
    options.responses = {e2e::WatchProgressDialog(), ui::PressOn(e2e::kDownloadFailed, IDOK)};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, c.exitCode));
    for (const std::wstring& line : c.logLines)
        EXPECT_TRUE(e2e::LogHas(sandbox, Expand(line, sandbox)));
    if (c.journal.empty())
    {
        EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
        return;
    }
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{c.journal});
    EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(c.journal)), std::vector<std::wstring>{c.journalMarker});
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptChoiceCases, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& info)
                         { return std::string(info.param.name); });

// An elevated copy reads the journal its parent saved and writes its own beside it, named with
// "Spawned" and the sequence number; the parent's journal stays as it was.
TEST(ScriptChoice, ElevatedCopyWritesASpawnedJournalBesideItsParents)
{
    e2e::Sandbox sandbox(L"ScriptChoiceElevated");
    sandbox.SetProductKeyPresent();
    const std::wstring parentJournal = e2e::JournalPath(L"X.tvxdat");
    const std::vector<std::wstring> parentLines = {L"#before|result=success", L"#section"};
    e2e::WriteScriptFile(parentJournal, parentLines);
    e2e::WriteFileBytes(sandbox.LogPath(), ""); // a copy only appends to the log its parent started

    e2e::RunOptions options;
    options.arguments = e2e::ElevatedCopyArguments(parentJournal, L"3", L"1234");
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Running elevated."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Reading specified disc script from '" + parentJournal +
                                         L"', writing to '" + e2e::JournalPath(L"XSpawned3.tvxdat") + L"'."));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"or our parent process's ID '1234'."));
    EXPECT_EQ(e2e::JournalFiles(), (std::vector<std::wstring>{L"X.tvxdat", L"XSpawned3.tvxdat"}));
    EXPECT_EQ(e2e::ReadScript(parentJournal), parentLines);
    EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(L"XSpawned3.tvxdat")),
              (std::vector<std::wstring>{L"#before|result=success", L"#section|result=success"}));
}

} // namespace
