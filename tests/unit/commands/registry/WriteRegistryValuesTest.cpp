// Registry writes of the script: the DWORD's 32 bits, and the text of a string value (literal data, a
// rendered path quoted when it brings a space, a program's command line), read back from a scratch key.
#include "commands/registry/WriteRegistryValues.h"

#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Relative to HKEY_CURRENT_USER, both for the reads below and for the subkey check.
constexpr wchar_t KeyPath[] = L"Software\\PavexTests\\WriteRegistryValues";

// Decimal text becomes a DWORD's bit pattern. Negative values keep their 32-bit two's complement,
// so "-1" gives 0xFFFFFFFF, the same as "4294967295". Values beyond these ranges clamp:
// "99999999999" gives 0x7FFFFFFF and "-99999999999" gives 0x80000000. Empty text gives 0.
TEST(DwordFromDecimal, KeepsAll32Bits)
{
    EXPECT_EQ(DwordFromDecimal(L"-1"), 0xFFFFFFFFu);
    EXPECT_EQ(DwordFromDecimal(L"0"), 0u);
    EXPECT_EQ(DwordFromDecimal(L""), 0u);
    EXPECT_EQ(DwordFromDecimal(L"2147483647"), 0x7FFFFFFFu);
    EXPECT_EQ(DwordFromDecimal(L"-2147483648"), 0x80000000u);
    EXPECT_EQ(DwordFromDecimal(L"4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(DwordFromDecimal(L"99999999999"), 0x7FFFFFFFu);
    EXPECT_EQ(DwordFromDecimal(L"-99999999999"), 0x80000000u);
}

// RRF_RT_REG_SZ limits the read to string values. Any failure (no value, another type, more than
// 512 characters) returns "<missing>", the marker the cases use for nothing written.
std::wstring ReadString(const std::wstring& name)
{
    wchar_t buffer[512] = {};
    DWORD bytes = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, KeyPath, name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &bytes) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

struct StringCase
{
    const wchar_t* parameters; // after the command and the key path
    const wchar_t* written;    // "<missing>" when nothing is written
    bool success;
};

void PrintTo(const StringCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.parameters));
}

class WriteRegistryString : public testing::TestWithParam<StringCase>
{
};

// %InstallDirectory% renders to a folder with a space, which makes the quoting rule visible. A
// case that fails leaves `result` unset, so it is compared with empty text.
TEST_P(WriteRegistryString, WritesTheText)
{
    const StringCase& c = GetParam();
    const ScratchRegistryKey key(KeyPath);
    SetupEngine engine;
    engine.folders.working = L"C:\\Work\\";
    engine.variables.installDirectory = L"C:\\Some Folder";
    ScriptLine line(std::wstring(L"write-registry-string|registry-path=") + KeyPath +
                    L"|registry-value-name=V|" + c.parameters);
    RunCommandWriteRegistryString(engine, line);
    EXPECT_EQ(line.Get(L"result"), c.success ? L"success" : L"");
    EXPECT_EQ(ReadString(L"V"), c.written);
}

// file-path wins over registry-value-data, and program wins over file-path. Only a rendered path
// is quoted, unless force-no-quotes=yes is given; a literal path with a space stays bare. arg1 is
// quoted here because it holds a space, while arg-quoted2 is quoted anyway. An unknown variable
// writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, WriteRegistryString,
    testing::Values(StringCase{L"registry-value-data=plain text", L"plain text", true},
                    StringCase{L"file-path=%InstallDirectory%\\app.exe", L"\"C:\\Some Folder\\app.exe\"",
                               true},
                    StringCase{L"file-path=%InstallDirectory%\\app.exe|force-no-quotes=yes",
                               L"C:\\Some Folder\\app.exe", true},
                    StringCase{L"file-path=C:\\Some Folder\\app.exe", L"C:\\Some Folder\\app.exe", true},
                    StringCase{L"file-path=%InstallDirectory%\\app.exe|registry-value-data=ignored",
                               L"\"C:\\Some Folder\\app.exe\"", true},
                    StringCase{L"file-path=%Unknown%\\app.exe", L"<missing>", false},
                    StringCase{L"program=%InstallDirectory%\\run.exe|arg1=a b|arg-quoted2=c",
                               L"\"C:\\Some Folder\\run.exe\" \"a b\" \"c\"", true},
                    StringCase{L"program=%InstallDirectory%\\run.exe|arg1=x|file-path=C:\\ignored",
                               L"\"C:\\Some Folder\\run.exe\" x", true},
                    StringCase{L"program=%Unknown%\\run.exe", L"<missing>", false}));

// A line with only a registry path must create the subkey and nothing inside it.
TEST(WriteRegistryStringKeyOnly, EmptyNameAndTextCreateOnlyTheKey)
{
    const ScratchRegistryKey parent(KeyPath);
    SetupEngine engine;
    const std::wstring subkey = std::wstring(KeyPath) + L"\\Created";
    ScriptLine line(L"write-registry-string|registry-path=" + subkey);
    RunCommandWriteRegistryString(engine, line);
    EXPECT_EQ(line.Get(L"result"), L"success");
    UniqueRegKey created;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, created.Put()), ERROR_SUCCESS);
    // The count starts at 99, so it equals 0 only if the query really filled it.
    DWORD values = 99;
    RegQueryInfoKeyW(created.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    EXPECT_EQ(values, 0u);
}
} // namespace
