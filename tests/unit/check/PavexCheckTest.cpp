// The checker's findings, one script per finding, through the program's own command line.

#include "check/PavexCheck.h"
#include "check/CommandNotes.h"
#include "check/FlowChecks.h"
#include "commands/CommandTable.h"
#include "unit/check/ScriptFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One row of the findings table: a script given as text, written to disk, and the exact report the
// checker must print for it.
struct CheckCase
{
    const char* name;
    std::wstring script;   // lines separated by \n, written with CR LF
    std::wstring expected; // the findings with FILE for the file name, each ending in \n
    // As the cases show, 0 means no finding, 1 means warnings only and 2 means at least one error.
    int exitCode;
};

// Turns each LF into CR LF and keeps every other unit, so the table can write scripts with \n
// alone while the file holds CR LF line ends.
std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring result;
    for (const wchar_t unit : text)
        result += unit == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, unit);
    return result;
}

// Replaces every occurrence. The search resumes after the inserted text, so a replacement that
// itself contains `from` is not replaced again. A two-finding case thus gets the path at both FILE
// marks.
std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Columns are 1-based units: PX020 points at the parameter's name and PX022 at its value. In
// 'copy-file|source=a.txt|tagret=C:\b' the prefix is 23 units, so 'tagret' sits at 24. In
// 'execute|program=a.exe|wait=Yes' the value starts at 28. Findings for the whole line sit at
// column 1 and come before that line's parameter findings. An abort inside an if-* block may be
// skipped, so it draws no PX060.
const CheckCase Cases[] = {
    {"Clean",
     L"#A comment "
     L"line.\nif-not-installed|upgrade-code={7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}|version=7.52.123\n"
     L"requires-elevation\ndownload|uri=https://example.com/"
     L"a.msi|name=A|file-path=a.msi|special-folder-name=Package\n"
     L"install|package=%Package%|ui-level=none\nend-elevation\nend-if\nexecute|program=%ProgramFiles%\\a.exe|"
     L"arg1=/q|"
     L"wait=yes\nreboot",
     L"", 0},
    {"UnknownCommand", L"alert|message=a\ninstal|package=a.msi",
     L"FILE(2,1): error PX010: unknown command 'instal'; did you mean 'install'?\n", 2},
    {"UnknownCommandFarFromAny", L"frobnicate", L"FILE(1,1): error PX010: unknown command 'frobnicate'\n", 2},
    {"CommandDoesNothing", L"sleep|seconds=1",
     L"FILE(1,1): warning PX011: 'sleep' has no behaviour: the line is marked \"success\" and does nothing\n",
     1},
    {"NoCommand", L"message=a",
     L"FILE(1,1): error PX012: the line has no command; it is marked \"failure\"\n", 2},
    {"TrailingBarEmptiesTheCommand", L"alert|message=a|",
     L"FILE(1,17): error PX012: the line's command is empty (a trailing or doubled '|' replaces the "
     L"command); it is "
     L"marked \"failure\"\n",
     2},
    {"CommentReadAsCommand", L"#Install a|b",
     L"FILE(1,1): warning PX013: this comment holds '|' or '=', so the program reads it as a command; write "
     L"them "
     L"as %7C and %3D\n",
     1},
    {"UnknownParameter", L"copy-file|source=a.txt|tagret=C:\\b",
     L"FILE(1,1): error PX021: 'copy-file' needs 'target' (path)\n"
     L"FILE(1,24): error PX020: 'copy-file' takes no parameter 'tagret'; did you mean 'target'?\n",
     2},
    {"MissingRequiredParameter", L"execute|wait=yes",
     L"FILE(1,1): error PX021: 'execute' needs 'program' (path)\n", 2},
    {"NoneOfAGroup", L"wait|life-span=5",
     L"FILE(1,1): error PX021: 'wait' needs one of 'seconds', 'process-id', 'process-name'\n", 2},
    {"EmptyRequiredParameter", L"set-event|name=",
     L"FILE(1,1): error PX021: 'set-event' needs 'name' (name)\n", 2},
    {"YesInTheWrongCase", L"execute|program=a.exe|wait=Yes",
     L"FILE(1,28): error PX022: 'wait' (yes/no): 'Yes' is read as no: only the exact word \"yes\" is true "
     L"(values "
     L"are case-sensitive)\n",
     2},
    {"VersionWithLettersAndBadGuid", L"if-installed|upgrade-code={7A3E52B1}|version=7.5a\nend-if",
     L"FILE(1,27): error PX022: 'upgrade-code' (GUID): '{7A3E52B1}' is not a braced GUID "
     L"{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}\n"
     L"FILE(1,46): error PX022: 'version' (version): '7.5a' is not a dotted decimal version such as "
     L"4.2.0.1234\n",
     2},
    {"IconWordInTheWrongCase", L"alert|message=a|icon=Info",
     L"FILE(1,22): error PX022: 'icon' (icon word): 'Info' differs in case from a known word; values are "
     L"case-sensitive: use \"info\", \"warning\", \"error\", \"none\"\n",
     2},
    {"MalformedDigest", L"execute|program=a.exe|sha256=12ab",
     L"FILE(1,30): error PX022: 'sha256' (SHA-256 digest): '12ab' is not a SHA-256 digest (64 hexadecimal "
     L"digits)\n",
     2},
    {"NumberedArguments", L"execute|program=a.exe|arg1=x|arg-quoted2=y|arg01=z",
     L"FILE(1,44): error PX020: 'execute' takes no parameter 'arg01'; did you mean 'arg1'?\n", 2},
    {"UnknownResultWord", L"alert|message=a|result=sucess",
     L"FILE(1,24): error PX022: 'result': 'sucess' is none of \"success\", \"failure\", \"repeat\"; the line "
     L"runs\n",
     2},
    {"RepeatedParameter", L"alert|message=a|message=b",
     L"FILE(1,17): warning PX023: 'message' is given more than once; the last value counts\n", 1},
    {"EndIfWithoutIf", L"alert|message=a\nend-if",
     L"FILE(2,1): error PX030: end-if without an open if-* block\n", 2},
    {"IfWithoutEndIf", L"if-os-64-bit\nalert|message=a",
     L"FILE(1,1): error PX031: 'if-os-64-bit' has no end-if; when it is false, every later line is skipped\n",
     2},
    {"NestedSection", L"requires-elevation\nrequires-elevation\nend-elevation\nend-elevation",
     L"FILE(2,1): error PX032: requires-elevation inside the elevated section of line 1\n"
     L"FILE(4,1): error PX034: end-elevation without requires-elevation\n",
     2},
    {"SectionWithoutEnd", L"requires-elevation\nalert|message=a",
     L"FILE(1,1): error PX033: requires-elevation has no end-elevation\n", 2},
    {"BlockAcrossSection", L"if-os-64-bit\nrequires-elevation\nend-if\nend-elevation",
     L"FILE(3,1): warning PX035: this end-if closes the 'if-os-64-bit' of line 1 from inside the elevated "
     L"section "
     L"of line 2\n",
     1},
    {"AdministratorOutsideSection", L"install|package=a.msi",
     L"FILE(1,1): warning PX040: 'install' needs administrator rights: put it between requires-elevation and "
     L"end-elevation\n",
     1},
    {"VariableNothingSets", L"execute|program=%Tools%\\a.exe",
     L"FILE(1,1): warning PX050: '%Tools%' in 'program' is not set before this line: no earlier download or "
     L"set-special-folder-paths names it (special-folder-name)\n",
     1},
    {"InstallDirectoryBeforeItsRead",
     L"execute|program=%InstallDirectory%\\a.exe\nread-registry-install-directory|registry-path="
     L"HKCU\\Software\\A\n"
     L"execute|program=%InstallDirectory%\\b.exe",
     L"FILE(1,1): warning PX050: '%InstallDirectory%' in 'program' is not set before this line: "
     L"read-registry-install-directory must come first\n",
     1},
    {"DownloadVariableAsStartOfPath",
     L"download|uri=https://example.com/a.zip|name=A|file-path=a.zip|special-folder-name=Tools\n"
     L"execute|program=%Tools%\\a.exe",
     L"FILE(2,1): warning PX051: '%Tools%' names a downloaded file and stands only for the whole value of "
     L"'program'; '%Tools%\\a.exe' is not expanded\n",
     1},
    {"LinesAfterAnUnconditionalAbort",
     L"alert|message=a\nabort|force=yes\n#Never.\nalert|message=b\nalert|message=c",
     L"FILE(4,1): warning PX060: this line never runs: the abort on line 2 always ends the run\n", 1},
    {"AbortInsideABlockLeavesLaterLines", L"if-os-64-bit\nabort|force=yes\nend-if\nalert|message=b", L"", 0},
};

// Names a failing case in gtest's output by its table name alone.
void PrintTo(const CheckCase& test, std::ostream* out)
{
    *out << test.name;
}

class CheckScriptTest : public testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckScriptTest, PrintsItsFindingsAndExitCode)
{
    const ScratchFolder folder;
    const std::wstring path = folder.File(L"Setup.tvxdat");
    // Utf16Bytes with its default argument must write a byte order mark, since otherwise the Clean
    // case would draw PX003 and exit with 1.
    WriteBytes(path, Utf16Bytes(WithCrLf(GetParam().script)));
    std::wstring output;
    const std::vector<std::wstring> arguments{path};
    EXPECT_EQ(RunPavexCheck(arguments, output), GetParam().exitCode);
    EXPECT_EQ(output, Replaced(GetParam().expected, L"FILE", path));
}

// Names each instance after its case. gtest allows only letters, digits and underscores in these
// names, and the table names keep to that.
INSTANTIATE_TEST_SUITE_P(Findings, CheckScriptTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CheckCase>& info)
                         { return std::string(info.param.name); });

// Raw file bytes, written without the UTF-16 conversion, so that files with a wrong or missing
// encoding can be built.
struct EncodingCase
{
    const char* name;
    std::string bytes;
    std::wstring expected;
    int exitCode;
};

const EncodingCase EncodingCases[] = {
    {"Utf8WithMark",
     "\xEF\xBB\xBF"
     "alert|message=a\r\n",
     L"FILE(1,1): error PX002: the file is UTF-8; the program reads only UTF-16 little-endian text: save it "
     L"as "
     L"\"Unicode\" (UTF-16 LE with byte order mark)\n",
     2},
    {"EightBitText", "alert|message=a\r\n",
     L"FILE(1,1): error PX002: the file is 8-bit text (UTF-8 or ANSI); the program reads only UTF-16 "
     L"little-endian text: save it as \"Unicode\" (UTF-16 LE with byte order mark)\n",
     2},
    {"BigEndian", "\xFE\xFF\0a",
     L"FILE(1,1): error PX002: the file is UTF-16 big-endian; the program reads only UTF-16 little-endian "
     L"text: "
     L"save it as \"Unicode\" (UTF-16 LE with byte order mark)\n",
     2},
    {"NoByteOrderMark", Utf16Bytes(L"alert|message=a\r\n", false),
     L"FILE(1,1): warning PX003: the file has no byte order mark; save it as UTF-16 LE with byte order "
     L"mark\n",
     1},
    {"KoreanWithoutByteOrderMark", Utf16Bytes(L"alert|message=\xC124\xCE58\xD558\xC2ED\xC2DC\xC624", false),
     L"FILE(1,1): warning PX003: the file has no byte order mark; save it as UTF-16 LE with byte order "
     L"mark\n",
     1},
    {"NulInALine",
     Utf16Bytes(std::wstring(L"alert\r\n\r\nalert|message=a", 26) + std::wstring(1, L'\0') + L"b"),
     L"FILE(3,16): error PX004: the line holds a NUL character\n", 2},
    {"BrokenSurrogatePair", Utf16Bytes(std::wstring(L"alert|message=") + wchar_t(0xD800) + L"x"),
     L"FILE(1,15): error PX004: the line holds half of a surrogate pair\n", 2},
    {"OddLastByte", Utf16Bytes(L"alert|message=a\r\n") + "x",
     L"FILE(2,1): error PX004: the file ends in half a character (an odd number of bytes)\n", 2},
};

void PrintTo(const EncodingCase& test, std::ostream* out)
{
    *out << test.name;
}

class EncodingTest : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(EncodingTest, IsReported)
{
    const ScratchFolder folder;
    const std::wstring path = folder.File(L"Setup.tvxdat");
    // The bytes go to disk exactly as the case gives them.
    WriteBytes(path, GetParam().bytes);
    std::wstring output;
    const std::vector<std::wstring> arguments{path};
    EXPECT_EQ(RunPavexCheck(arguments, output), GetParam().exitCode);
    EXPECT_EQ(output, Replaced(GetParam().expected, L"FILE", path));
}

INSTANTIATE_TEST_SUITE_P(Files, EncodingTest, testing::ValuesIn(EncodingCases),
                         [](const testing::TestParamInfo<EncodingCase>& info)
                         { return std::string(info.param.name); });

TEST(PavexCheckCommandLine, AMissingFileIsAnError)
{
    const ScratchFolder folder;
    const std::wstring path = folder.File(L"missing.tvxdat");
    std::wstring output;
    const std::vector<std::wstring> arguments{path};
    EXPECT_EQ(RunPavexCheck(arguments, output), 2);
    // A file that cannot be opened is still reported at (1,1), and the error gives exit code 2.
    EXPECT_EQ(output, path + L"(1,1): error PX001: the file cannot be opened\n");
}

// 'reboot' alone draws no finding, as in the Clean case, while 'sleep' draws the PX011 warning.
// The worse file decides, so the run exits with 1, not 0.
TEST(PavexCheckCommandLine, TheWorstFileDecidesTheExitCode)
{
    const ScratchFolder folder;
    WriteBytes(folder.File(L"a.tvxdat"), Utf16Bytes(L"sleep"));
    WriteBytes(folder.File(L"b.tvxdat"), Utf16Bytes(L"reboot"));
    std::wstring output;
    const std::vector<std::wstring> arguments{folder.File(L"a.tvxdat"), folder.File(L"b.tvxdat")};
    EXPECT_EQ(RunPavexCheck(arguments, output), 1);
}

TEST(PavexCheckCommandLine, WithoutFilesItPrintsItsUsage)
{
    // No file, --journal without its file, and an unknown option each print the usage and exit
    // with 2.
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L"--journal"},
          std::vector<std::wstring>{L"--x", L"a"}})
    {
        std::wstring output;
        EXPECT_EQ(RunPavexCheck(arguments, output), 2);
        EXPECT_TRUE(output.starts_with(L"usage: PavexCheck")) << testing::PrintToString(arguments);
    }
}
TEST(CommandTableForAuthors, EveryCommandHasItsNoteInTheReference)
{
    // Each keyword in the command table must have a reference note; FindCommandNote returns null
    // for a keyword without one.
    for (const CommandRow& row : CommandTable())
        EXPECT_NE(FindCommandNote(row.keyword), nullptr) << testing::PrintToString(std::wstring(row.keyword));
}

TEST(CommandTableForAuthors, CommandsThatNeedAdministratorRightsRunInTheElevatedCopyOfASection)
{
    // Each command listed as needing administrator rights must exist in the table and be marked
    // delegable.
    for (const wchar_t* keyword : AdministratorCommands())
    {
        const CommandRow* row = FindCommand(CommandTable(), keyword);
        // ASSERT ends this test before row is dereferenced when a keyword is missing from the
        // table.
        ASSERT_NE(row, nullptr) << testing::PrintToString(std::wstring(keyword));
        EXPECT_TRUE(row->delegable) << testing::PrintToString(std::wstring(keyword));
    }
}
} // namespace
