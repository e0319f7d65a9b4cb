// The elevated copy's command line, built by the parent and read back by the copy: its place arguments
// first, then the parent's quiet and background switches, then the digest of the journal; a copy whose
// command line lacks any of them is refused.
#include "commands/elevation/ElevatedCommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The quoted program path with a space, put before the parameters of each command line the tests
// parse.
constexpr wchar_t Program[] = L"\"C:\\Program Files\\x y\\PavexSetup.exe\" ";
// Sixty-four hex digits of the bytes 0 to 31, the digest Copy fills in.
constexpr wchar_t DigestText[] = L"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// A copy with spaces in its journal path, sequence 2, the largest 32-bit parent ID and digest
// bytes 0 to 31.
ElevatedCommandLine Copy(bool quiet, bool background)
{
    ElevatedCommandLine copy;
    copy.journal = L"C:\\Users\\u v\\AppData\\Local\\Solmar\\Install\\Pavex4DiscScript.tvxdat";
    copy.sequence = 2;
    // 4294967295 still fits 32 bits; one more is refused below.
    copy.parentProcessId = 4294967295u;
    for (size_t i = 0; i < copy.journalDigest.size(); ++i)
        copy.journalDigest[i] = static_cast<unsigned char>(i);
    copy.quiet = quiet;
    copy.background = background;
    return copy;
}

TEST(ElevatedCommandLine, KeepsThePlacesOfTheSwitchesAndArgumentsAndAddsTheDigestLast)
{
    const std::wstring journal =
        L"\"C:\\Users\\u v\\AppData\\Local\\Solmar\\Install\\Pavex4DiscScript.tvxdat\"";
    const std::wstring digest = std::wstring(L" /journal-sha256:") + DigestText;
    // The order is /elevated, the quoted journal, the sequence and the parent, then /quiet and
    // /background when set, then the digest last in every case.
    EXPECT_EQ(ElevatedParameters(Copy(false, false)), L"/elevated " + journal + L" 2 4294967295" + digest);
    EXPECT_EQ(ElevatedParameters(Copy(true, true)),
              L"/elevated " + journal + L" 2 4294967295 /quiet /background" + digest);
}

TEST(ElevatedCommandLine, ReadsBackWhatItBuilt)
{
    for (const bool quiet : {false, true})
        for (const bool background : {false, true})
        {
            const ElevatedCommandLine copy = Copy(quiet, background);
            // Parsing the built line must give back every field, for all four combinations of the
            // switches.
            const std::optional<ElevatedCommandLine> read =
                ParseElevatedCommandLine((Program + ElevatedParameters(copy)).c_str());
            ASSERT_TRUE(read.has_value()) << quiet << background;
            EXPECT_EQ(*read, copy);
        }
}

// Parsing also takes dash switches, capital hex digits, and the digest before the other parts.
TEST(ElevatedCommandLine, TakesTheOtherSpellingsOfSwitchesAndDigest)
{
    const std::wstring upper = L"000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
    const std::optional<ElevatedCommandLine> read = ParseElevatedCommandLine(
        (Program + (L"-journal-sha256:" + upper) +
         L" -elevated \"C:\\Users\\u v\\AppData\\Local\\Solmar\\Install\\Pavex4DiscScript.tvxdat\" 2 "
         L"4294967295")
            .c_str());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Copy(false, false));
}

// A copy started by hand, or by anyone but its parent, names no digest or a part is missing or malformed.
TEST(ElevatedCommandLine, RefusesACommandLineWithoutEveryPart)
{
    const std::wstring digest = std::wstring(L" /journal-sha256:") + DigestText;
    struct Case
    {
        const char* name;
        std::wstring parameters;
    };
    // A copy is refused when the digest is missing, empty, 63 digits long, not hexadecimal, given
    // twice or lacks its colon, or when /elevated, the journal, the sequence or the parent is
    // missing or malformed.
    const Case cases[] = {
        {"no digest", L"/elevated \"C:\\j.tvxdat\" 1 42"},
        {"digest without value", L"/elevated \"C:\\j.tvxdat\" 1 42 /journal-sha256:"},
        {"digest of 63 digits",
         L"/elevated \"C:\\j.tvxdat\" 1 42 /journal-sha256:" + std::wstring(DigestText).substr(1)},
        {"digest with a non-hex digit",
         L"/elevated \"C:\\j.tvxdat\" 1 42 /journal-sha256:" + std::wstring(DigestText).substr(1) + L"g"},
        {"digest given twice", L"/elevated \"C:\\j.tvxdat\" 1 42" + digest + digest},
        {"digest switch without separator",
         L"/elevated \"C:\\j.tvxdat\" 1 42 /journal-sha256" + std::wstring(DigestText)},
        {"no elevated switch", L"\"C:\\j.tvxdat\" 1 42" + digest},
        {"no journal", L"/elevated" + digest},
        {"empty journal", L"/elevated \"\" 1 42" + digest},
        {"no sequence or parent", L"/elevated \"C:\\j.tvxdat\"" + digest},
        {"no parent", L"/elevated \"C:\\j.tvxdat\" 1" + digest},
        {"sequence not decimal", L"/elevated \"C:\\j.tvxdat\" 1a 42" + digest},
        {"negative sequence", L"/elevated \"C:\\j.tvxdat\" -1 42" + digest},
        {"parent beyond 32 bits", L"/elevated \"C:\\j.tvxdat\" 1 4294967296" + digest},
        {"sequence with a path", L"/elevated \"C:\\j.tvxdat\" \\..\\x 42" + digest},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ParseElevatedCommandLine((Program + c.parameters).c_str()).has_value()) << c.name;
}

// The name is matched with its colon and in lower case only; the digits after the colon are not
// checked here, so an empty value still counts.
TEST(ElevatedCommandLine, TheDigestSwitchIsKnownByItsNameAndSeparator)
{
    EXPECT_TRUE(IsJournalDigestSwitch(std::wstring(L"journal-sha256:") + DigestText));
    EXPECT_TRUE(IsJournalDigestSwitch(L"journal-sha256:"));
    EXPECT_FALSE(IsJournalDigestSwitch(L"journal-sha256"));
    EXPECT_FALSE(IsJournalDigestSwitch(L"Journal-sha256:00"));
}
} // namespace
