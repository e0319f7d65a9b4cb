// Registry and file commands of a script run by the real program: values read back from the registry
// (quoting, all 32 bits, the default value, a key alone), the RunOnce entries by `self` and by name and
// their deletion, and copy-file into a folder tree that does not exist yet.
#include "ProcessChecks.h"
#include "RunRecords.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Per-user key (below HKEY_CURRENT_USER, like every key here) that the string and DWORD test
// writes into; the fixture's destructor deletes it, so each run starts without it.
constexpr wchar_t kValuesKey[] = L"Software\\PavexE2E";
constexpr wchar_t kRunOnceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// The two RunOnce value names the RunOnce test uses: the script keeps the first and deletes the
// second again. The destructor removes both, so a failing test leaves neither behind.
constexpr wchar_t kKeptValue[] = L"PavexE2EKept";
constexpr wchar_t kGoneValue[] = L"PavexE2EGone";

// Current path of a shell special folder by CSIDL, used to build the text the program should have
// made from %ProgramFiles% and %System%.
std::wstring FolderOf(int csidl)
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

// The `result` field of each journal line, in order. A line without one gives an empty string, so
// a line the program never reached shows as "" in the comparison. For example, "#a|result=success"
// gives "success".
std::vector<std::wstring> Results(const std::vector<std::wstring>& journal)
{
    std::vector<std::wstring> results;
    for (const std::wstring& line : journal)
        results.push_back(e2e::LineField(line, L"result"));
    return results;
}

class RegistryFileCommands : public testing::Test
{
  protected:
    RegistryFileCommands() : sandbox(L"RegistryFileCommands") { sandbox.SetProductKeyPresent(); }
    // Runs after every test, passed or failed. The delete calls' return codes are ignored, so a
    // value the script already removed (as kGoneValue should be) does no harm.
    ~RegistryFileCommands() override
    {
        e2e::DeleteUserKey(kValuesKey);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunOnceKey, kKeptValue);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunOnceKey, kGoneValue);
    }

    // Runs the disc script; the run must end with 0 and show nothing.
    std::vector<std::wstring> RunScript(const std::vector<std::wstring>& lines) const
    {
        // The script goes to the disc script path inside the sandbox, but the journal read back
        // below lies in the per-user setup directory.
        sandbox.WriteScript(e2e::kDiscScript, lines);
        const e2e::RunResult result = sandbox.Run();
        // EXPECT, not ASSERT, so the journal is still returned and the caller's own checks still
        // report.
        EXPECT_TRUE(e2e::EndedWith(result, 0));
        // A missing journal gives an empty list, and the caller's result comparison then fails,
        // showing no results at all.
        return e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(std::vector<std::wstring>{});
    }

    e2e::Sandbox sandbox;
};

TEST_F(RegistryFileCommands, WritesStringAndDwordValues)
{
    const std::wstring key = std::wstring(L"registry-path=") + kValuesKey;
    // Cases, in order: %7C in data stands for a bar; a file-path value is quoted unless
    // force-no-quotes is given; program and arguments are joined, and an arg-quoted argument is
    // quoted; a line with no value name only creates the key; -1 tests all 32 bits of a DWORD; a
    // DWORD without a value name goes to the key's default value.
    const auto journal = RunScript({
        L"write-registry-string|" + key + L"|registry-value-name=Text|registry-value-data=a%7Cb c",
        L"write-registry-string|" + key +
            L"|registry-value-name=Path|file-path=%ProgramFiles%\\Solmar App\\a.exe",
        L"write-registry-string|" + key +
            L"|registry-value-name=Bare|file-path=%ProgramFiles%\\Solmar App\\a.exe" +
            L"|force-no-quotes=yes",
        L"write-registry-string|" + key + L"|registry-value-name=Command|program=%System%\\cmd.exe|arg1=/c" +
            L"|arg-quoted2=exit",
        L"write-registry-string|" + key + L"\\KeyOnly",
        L"write-registry-dword|" + key + L"|registry-value-name=Minus|registry-value-data=-1",
        L"write-registry-dword|" + key + L"|registry-value-data=42",
    });
    EXPECT_EQ(Results(journal), std::vector<std::wstring>(7, L"success"));

    const std::wstring programFiles = FolderOf(CSIDL_PROGRAM_FILES);
    EXPECT_EQ(e2e::GetUserString(kValuesKey, L"Text"), L"a|b c");
    EXPECT_EQ(e2e::GetUserString(kValuesKey, L"Path"), L"\"" + programFiles + L"\\Solmar App\\a.exe\"");
    EXPECT_EQ(e2e::GetUserString(kValuesKey, L"Bare"), programFiles + L"\\Solmar App\\a.exe");
    EXPECT_EQ(e2e::GetUserString(kValuesKey, L"Command"), FolderOf(CSIDL_SYSTEM) + L"\\cmd.exe /c \"exit\"");
    EXPECT_TRUE(e2e::UserKeyExists(std::wstring(kValuesKey) + L"\\KeyOnly"));
    // "-1" is stored with all 32 bits set, not clipped or rejected.
    EXPECT_EQ(e2e::GetUserDword(kValuesKey, L"Minus"), 0xFFFFFFFFu);
    // The empty name reads the key's default value.
    EXPECT_EQ(e2e::GetUserDword(kValuesKey, L""), 42u);
}

TEST_F(RegistryFileCommands, WritesAndDeletesRunOnceEntries)
{
    const std::wstring cmd = FolderOf(CSIDL_SYSTEM) + L"\\cmd.exe";
    // The last line names neither self nor a value name, so it is the one expected to fail.
    const auto journal = RunScript({
        L"write-registry-run-once|self=yes",
        std::wstring(L"write-registry-run-once|program=%System%\\cmd.exe|arg1=/c|registry-value-name=") +
            kKeptValue,
        std::wstring(L"write-registry-run-once|program=%System%\\cmd.exe|registry-value-name=") + kGoneValue,
        std::wstring(L"delete-registry-run-once|registry-value-name=") + kGoneValue,
        L"delete-registry-run-once",
    });
    EXPECT_EQ(Results(journal),
              (std::vector<std::wstring>{L"success", L"success", L"success", L"success", L"failure"}));
    // The `self` entry is stored under PavexSetup. It quotes both the program path and the journal
    // path, so a later start resumes from the journal.
    EXPECT_EQ(e2e::GetUserString(kRunOnceKey, L"PavexSetup"),
              L"\"" + sandbox.ExePath() + L"\" \"" + e2e::DiscScriptJournalPath() + L"\"");
    // Unlike the file-path value above, a program value here is left unquoted.
    EXPECT_EQ(e2e::GetUserString(kRunOnceKey, kKeptValue), cmd + L" /c");
    EXPECT_FALSE(e2e::GetUserString(kRunOnceKey, kGoneValue).has_value());
    // The log gives the reason for the fifth line's failure.
    EXPECT_NE(
        sandbox.ReadLog().find("Either the 'self' parameter or the 'registry-value-name' parameter must be "
                               "specified."),
        std::string::npos);
}

TEST_F(RegistryFileCommands, DeletesItsOwnRunOnceEntryAndToleratesAMissingOne)
{
    // The entry is seeded with data pointing elsewhere: deletion by `self` goes by the value name,
    // whatever the data.
    e2e::SetUserString(kRunOnceKey, L"PavexSetup", L"\"C:\\elsewhere\\PavexSetup.exe\"");
    // The second delete finds nothing to remove and must still succeed.
    const auto journal =
        RunScript({L"delete-registry-run-once|self=yes", L"delete-registry-run-once|self=yes"});
    EXPECT_EQ(Results(journal), (std::vector<std::wstring>{L"success", L"success"}));
    EXPECT_FALSE(e2e::GetUserString(kRunOnceKey, L"PavexSetup").has_value());
}

TEST_F(RegistryFileCommands, CopiesFilesIntoANewFolderTree)
{
    // A relative source resolves against the sandbox folder, as the log message checked below
    // shows.
    std::filesystem::create_directories(sandbox.Folder() + L"payload");
    e2e::WriteFileBytes(sandbox.Folder() + L"payload\\data.txt", "relative");
    e2e::WriteFileBytes(sandbox.Folder() + L"absolute.txt", "absolute");
    // The target ends with a backslash and does not exist yet: it is taken as a folder, and the
    // copy keeps the source's file name.
    const std::wstring target = sandbox.Folder() + L"new\\tree\\";
    // Fourth line: the unknown %NoSuchFolder% leaves no source to find, so it fails too.
    const auto journal = RunScript({
        L"copy-file|source=payload\\data.txt|target=" + target,
        L"copy-file|source=" + sandbox.Folder() + L"absolute.txt|target=" + target + L"deeper",
        L"copy-file|source=payload\\missing.txt|target=" + target,
        L"copy-file|source=%NoSuchFolder%\\data.txt|target=" + target,
    });
    EXPECT_EQ(Results(journal), (std::vector<std::wstring>{L"success", L"success", L"failure", L"failure"}));
    EXPECT_EQ(e2e::ReadFileBytes(target + L"data.txt"), "relative");
    EXPECT_EQ(e2e::ReadFileBytes(target + L"deeper\\absolute.txt"), "absolute");
    // The skip message names the source by its full resolved path, not as the script wrote it.
    EXPECT_NE(sandbox.ReadLog().find("Source file '" + e2e::Narrow(sandbox.Folder()) +
                                     "payload\\missing.txt' not found, skipping command."),
              std::string::npos);
}
} // namespace
