/*
 * Tests how %Name% variables at the start of install paths are expanded. RenderPath is checked on
 * its own with one variable and one replacement. MakeSpecialFolderPath is checked against an
 * engine whose working, installer and table folders are set in the fixture, with shell folders
 * compared to what SHGetFolderPathW returns. Its two results, replaced and error, are checked
 * separately, so a path left alone without error is told apart from an unrecognised variable.
 * GetSpecialFolder is checked for a known CSIDL and for its fallback to the temporary folder.
 */
#include "engine/SpecialFolders.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace
{
// Asked of the shell directly, so the expectations do not come from the code under test.
std::wstring ShellFolder(int csidl)
{
    // The zeroed buffer turns a failed call into an empty string; the failure is reported, but the
    // test goes on.
    wchar_t buffer[MAX_PATH] = {};
    EXPECT_EQ(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer), S_OK);
    return buffer;
}

struct RenderCase
{
    const wchar_t* path;
    const wchar_t* variable;
    const wchar_t* replacement;
    bool rendered;
    // The path after the call, compared whether or not rendering happened.
    const wchar_t* result;
};

void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.path)) << " with "
        << testing::PrintToString(std::wstring(c.variable)) << " = "
        << testing::PrintToString(std::wstring(c.replacement));
}

class RenderPathTest : public testing::TestWithParam<RenderCase>
{
};

TEST_P(RenderPathTest, ReplacesOnlyALeadingVariable)
{
    const RenderCase& c = GetParam();
    std::wstring path = c.path;
    EXPECT_EQ(RenderPath(path, c.variable, c.replacement), c.rendered);
    EXPECT_EQ(path, c.result);
}

// Exactly one backslash joins the replacement and the rest, whether the replacement ends with one,
// the rest starts with one, or neither; for example "%V%a.exe" with "C:\R" gives "C:\R\a.exe". A
// bare variable takes the replacement unchanged, trailing backslash included. A match needs the
// whole variable at offset 0 in the same case, and an empty replacement counts as no match.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPathTest,
    testing::Values(RenderCase{L"%V%\\App\\a.exe", L"%V%", L"C:\\R", true, L"C:\\R\\App\\a.exe"},
                    RenderCase{L"%V%", L"%V%", L"C:\\R", true, L"C:\\R"},
                    RenderCase{L"%V%", L"%V%", L"C:\\R\\", true, L"C:\\R\\"},
                    RenderCase{L"%V%a.exe", L"%V%", L"C:\\R\\", true, L"C:\\R\\a.exe"},
                    RenderCase{L"%V%a.exe", L"%V%", L"C:\\R", true, L"C:\\R\\a.exe"},
                    RenderCase{L"%V%\\a.exe", L"%V%", L"C:\\R\\", true, L"C:\\R\\a.exe"},
                    // Only one backslash after the variable is dropped.
                    RenderCase{L"%V%\\\\a.exe", L"%V%", L"C:\\R", true, L"C:\\R\\\\a.exe"},
                    RenderCase{L"x%V%", L"%V%", L"C:\\R", false, L"x%V%"},
                    RenderCase{L"%v%", L"%V%", L"C:\\R", false, L"%v%"},
                    RenderCase{L"%V%", L"%V", L"C:\\R", false, L"%V%"},
                    RenderCase{L"%V%\\a", L"%V%", L"", false, L"%V%\\a"}));

// Marks cases whose expected result is the literal result string rather than a shell folder plus a
// suffix.
constexpr int noFolder = -1;

struct ExpansionCase
{
    const wchar_t* path;
    bool replaced;
    bool error;
    int folder;            // CSIDL the result starts with, or noFolder
    const wchar_t* result; // after that folder; ignored when nothing is replaced
};

void PrintTo(const ExpansionCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.path));
}

class MakeSpecialFolderPathTest : public testing::TestWithParam<ExpansionCase>
{
  protected:
    MakeSpecialFolderPathTest()
    {
        engine.folders.working = L"C:\\Work\\";
        engine.folders.installers = L"C:\\Setup\\Install\\Installers\\";
        // %Empty% maps to an empty string, so the cases can show that an empty table value is
        // treated as unrecognised.
        engine.variables.specialFolders[L"%Foo%"] = L"D:\\Foo";
        engine.variables.specialFolders[L"%Empty%"] = L"";
    }

    SetupEngine engine;
};

TEST_P(MakeSpecialFolderPathTest, ExpandsKnownVariablesAtTheStart)
{
    const ExpansionCase& c = GetParam();
    std::wstring path = c.path;
    // The flag starts opposite to the expected value, so the test fails unless the function writes
    // it on every path.
    bool error = !c.error; // must be overwritten
    EXPECT_EQ(MakeSpecialFolderPath(engine, path, error), c.replaced);
    EXPECT_EQ(error, c.error);
    // When nothing is replaced the path must be unchanged, and this includes the cases that report
    // an error.
    if (!c.replaced)
        EXPECT_EQ(path, c.path);
    else if (c.folder == noFolder)
        EXPECT_EQ(path, c.result);
    else
        EXPECT_EQ(path, ShellFolder(c.folder) + c.result);
}

// Built-in names match as a prefix followed by the rest of the path, while table entries such as
// %Foo% match only the whole path. A variable that is not at offset 0, or no variable at all,
// gives false without an error. A leading name that is unknown, in the wrong case or unterminated
// gives false with an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeSpecialFolderPathTest,
    testing::Values(ExpansionCase{L"%ProgramFiles%\\App\\a.exe", true, false, CSIDL_PROGRAM_FILES,
                                  L"\\App\\a.exe"},
                    ExpansionCase{L"%ProgramFiles%", true, false, CSIDL_PROGRAM_FILES, L""},
                    ExpansionCase{L"%System%\\cmd.exe", true, false, CSIDL_SYSTEM, L"\\cmd.exe"},
                    ExpansionCase{L"%LocalAppDataFolder%\\x", true, false, CSIDL_LOCAL_APPDATA, L"\\x"},
                    ExpansionCase{L"%WorkingDirectory%a.exe", true, false, noFolder, L"C:\\Work\\a.exe"},
                    ExpansionCase{L"%WorkingDirectory%\\a.exe", true, false, noFolder, L"C:\\Work\\a.exe"},
                    ExpansionCase{L"%MsiDirectory%p.msi", true, false, noFolder,
                                  L"C:\\Setup\\Install\\Installers\\p.msi"},
                    ExpansionCase{L"%InstalledVersion%", true, false, noFolder, L"0.0.0.0000"},
                    ExpansionCase{L"%Foo%", true, false, noFolder, L"D:\\Foo"},
                    // Not at the start, or no variable at all: left alone without an error.
                    ExpansionCase{L"x%System%", false, false, noFolder, nullptr},
                    ExpansionCase{L"C:\\a.exe", false, false, noFolder, nullptr},
                    ExpansionCase{L"", false, false, noFolder, nullptr},
                    // Names are case-sensitive.
                    ExpansionCase{L"%system%\\a.exe", false, true, noFolder, nullptr},
                    // Table entries match the whole path only.
                    ExpansionCase{L"%Foo%\\b", false, true, noFolder, nullptr},
                    ExpansionCase{L"%Empty%", false, true, noFolder, nullptr},
                    // Before read-registry-install-directory the value is empty, so unrecognised.
                    ExpansionCase{L"%InstallDirectory%\\a.exe", false, true, noFolder, nullptr},
                    ExpansionCase{L"%ProgramFiles", false, true, noFolder, nullptr}));

TEST(MakeSpecialFolderPath, InstallDirectoryOnceRead)
{
    SetupEngine engine;
    // Once installDirectory holds a value, %InstallDirectory% expands as a prefix like the
    // built-in names.
    engine.variables.installDirectory = L"C:\\Program Files\\Solmar\\";
    std::wstring path = L"%InstallDirectory%bin\\app.exe";
    bool error = true;
    EXPECT_TRUE(MakeSpecialFolderPath(engine, path, error));
    EXPECT_FALSE(error);
    EXPECT_EQ(path, L"C:\\Program Files\\Solmar\\bin\\app.exe");
}

TEST(MakeSpecialFolderPath, TableEntryWinsOverBuiltInVariable)
{
    SetupEngine engine;
    engine.folders.working = L"C:\\Work\\";
    // The same name is in both the table and the built-ins. The table wins only for the whole
    // path, so the longer path falls through to folders.working.
    engine.variables.specialFolders[L"%WorkingDirectory%"] = L"D:\\Downloaded";
    std::wstring exact = L"%WorkingDirectory%";
    std::wstring longer = L"%WorkingDirectory%a.exe";
    bool error = false;
    EXPECT_TRUE(MakeSpecialFolderPath(engine, exact, error));
    EXPECT_TRUE(MakeSpecialFolderPath(engine, longer, error));
    EXPECT_EQ(exact, L"D:\\Downloaded");
    EXPECT_EQ(longer, L"C:\\Work\\a.exe");
}

TEST(GetSpecialFolder, MatchesTheShellAndFallsBackToTheTemporaryFolder)
{
    std::wstring folder;
    EXPECT_TRUE(GetSpecialFolder(CSIDL_LOCAL_APPDATA, folder));
    EXPECT_EQ(folder, ShellFolder(CSIDL_LOCAL_APPDATA));

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // A CSIDL value the shell does not resolve, used to reach the fallback.
    constexpr int unknownCsidl = 0x7F;
    // On failure the function returns false but still fills folder with the temporary folder as
    // GetTempPathW gives it.
    EXPECT_FALSE(GetSpecialFolder(unknownCsidl, folder));
    EXPECT_EQ(folder, temp);
}
} // namespace
