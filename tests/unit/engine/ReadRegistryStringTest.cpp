/*
 * Checks ReadRegistryString, which reads a string value at a root-prefixed key path into text and
 * returns whether it was found, using the key that RegistryTestKey prepares. Read seeds the text
 * as unchanged, so each case shows what the call wrote.
 */
#include "support/RegistryTestKey.h"

#include "engine/RegistryCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using ReadRegistryStringTest = RegistryTestKey;

std::wstring Read(const std::wstring& path, const std::wstring& name, bool expectFound = true)
{
    std::wstring text = L"unchanged";
    // A failure names the value, since several cases read the same key.
    EXPECT_EQ(ReadRegistryString(path, name, text), expectFound)
        << "value '" << ::testing::PrintToString(name) << "'";
    return text;
}

TEST_F(ReadRegistryStringTest, EmptyNameReadsTheDefaultValue)
{
    EXPECT_EQ(Read(RegistryTestPath, L""), L"default text");
}

TEST_F(ReadRegistryStringTest, KeyWithoutDefaultValueGivesEmptyText)
{
    EXPECT_EQ(Read(RegistryTestPath + L"\\NoDefault", L""), L"");
}

TEST_F(ReadRegistryStringTest, NamedStringValue)
{
    EXPECT_EQ(Read(RegistryTestPath, L"Text"), L"beta");
}

TEST_F(ReadRegistryStringTest, ExpandStringIsExpanded)
{
    EXPECT_EQ(Read(RegistryTestPath, L"Expand"), L"C:\\pavex\\bin");
}

TEST_F(ReadRegistryStringTest, NonStringValueIsFoundWithEmptyText)
{
    // A value that is not a string still counts as found, with empty text.
    EXPECT_EQ(Read(RegistryTestPath, L"Number"), L"");
}

TEST_F(ReadRegistryStringTest, StringStoredWithoutTerminatorIsCutAtItsEnd)
{
    // Stored from "abcd" so that no null follows the data (the registry would add a terminator then).
    m_key.SetBytes(L"Unterminated", REG_SZ, L"abcd", 3 * sizeof(wchar_t));
    EXPECT_EQ(Read(RegistryTestPath, L"Unterminated"), L"abc");
}

TEST_F(ReadRegistryStringTest, MissingValueIsNotFound)
{
    Read(RegistryTestPath, L"Absent", false);
}

TEST_F(ReadRegistryStringTest, MissingKeyIsNotFound)
{
    Read(RegistryTestPath + L"\\Missing", L"Text", false);
}

TEST_F(ReadRegistryStringTest, EmptyPathOrUnknownRootIsNotFound)
{
    Read(L"", L"Text", false);
    // The root must be written exactly: a lower-case hkcu, or HKCU with no key after it, is not
    // found.
    Read(L"hkcu\\" + RegistryTestSubkey, L"Text", false);
    Read(L"HKCU", L"Text", false);
}
} // namespace
