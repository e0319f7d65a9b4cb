/*
 * Tests ScriptLine, which parses "command|name=value|..." into a map of names to values with the
 * command under the empty name. It serializes the map back with the command first and the named
 * fields in name order, percent-encoding bars, equals signs, percent signs and control characters.
 * Table-driven cases pin the parsing rules and the edge cases of PercentDecode. Seeded random
 * texts and maps check that parse and serialize round-trip. Two lines of about 10 MB check that
 * long runs of broken escapes, and many fields, still parse and round-trip.
 */
#include "engine/ScriptLine.h"
#include "engine/PercentEncoding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>

using namespace std::string_literals;

namespace
{
using Fields = ScriptLine::FieldMap;

struct ParseCase
{
    const wchar_t* text;
    Fields expected;
};

// Readable case names in test lists: letters and digits as they are, other code units as numbers.
std::string Printable(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
    {
        // The cast to unsigned char cuts wide values: L'\x141' becomes 0x41, 'A', and would print
        // as a letter without the c < 0x80 check.
        if (std::isalnum(static_cast<unsigned char>(c)) && c < 0x80)
            out += static_cast<char>(c);
        else
        {
            // Any other unit becomes its decimal value between underscores, so "|" (124) gives
            // "_124_".
            out += '_';
            out += std::to_string(static_cast<unsigned>(c));
            out += '_';
        }
    }
    // The empty text gives "empty" so that its case still has a name.
    return out.empty() ? "empty" : out;
}

// gtest finds this PrintTo by argument-dependent lookup and uses it to print a failing parameter.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << Printable(c.text);
}

class ScriptLineParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ScriptLineParse, FillsTheMap)
{
    EXPECT_EQ(ScriptLine(GetParam().text).Fields(), GetParam().expected);
}

// The cases fix these rules. The last unnamed field is the command, and later fields replace
// earlier ones with the same name. Only the first "=" splits a name from its value. Spaces and
// case are kept. A field of only "=" stays nameless. Names and values are percent-decoded after
// the split.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLineParse,
    testing::Values(ParseCase{L"", {}},
                    ParseCase{L"install|package=Setup.msi|ui-level=basic",
                              {{L"", L"install"}, {L"package", L"Setup.msi"}, {L"ui-level", L"basic"}}},
                    // The trailing empty field replaces the keyword.
                    ParseCase{L"install|", {{L"", L""}}}, ParseCase{L"x||a=1", {{L"", L""}, {L"a", L"1"}}},
                    ParseCase{L"first|second", {{L"", L"second"}}},
                    ParseCase{L"x|a=1|a=2", {{L"", L"x"}, {L"a", L"2"}}},
                    ParseCase{L"a=b=c", {{L"a", L"b=c"}}}, ParseCase{L"=value", {{L"", L"value"}}},
                    ParseCase{L" x | a = 1 ", {{L"", L" x "}, {L" a ", L" 1 "}}},
                    ParseCase{L"x=1|result=", {{L"result", L""}, {L"x", L"1"}}},
                    ParseCase{L"#a=b", {{L"#a", L"b"}}},
                    ParseCase{L"Install|Package=A", {{L"", L"Install"}, {L"Package", L"A"}}},
                    ParseCase{L"a%7Cb%3D=c%3Dd%25", {{L"a|b=", L"c=d%"}}}));

TEST(ScriptLine, SerializesCommandFirstThenNamesInOrder)
{
    ScriptLine line(L"x|b=2|a=1");
    line.Set(L"result", L"success");
    // Fields are serialized in name order, whatever their input order, so "b=2|a=1" comes back as
    // "a=1|b=2", followed by "result".
    EXPECT_EQ(line.Serialize(), L"x|a=1|b=2|result=success");
}

TEST(ScriptLine, RemovedFieldIsNoLongerWritten)
{
    ScriptLine line(L"x|result=failure|a=1");
    line.Remove(L"result");
    // Removing a name that is absent is allowed and changes nothing.
    line.Remove(L"absent");
    EXPECT_FALSE(line.Has(L"result"));
    EXPECT_EQ(line.Serialize(), L"x|a=1");
}

TEST(ScriptLine, SerializesNamedFieldsOnlyWithoutCommand)
{
    // The input has no unnamed field, so Serialize writes no command part and starts with the
    // first name in order, "result" before "x".
    ScriptLine line(L"x=1|result=");
    line.Set(L"result", L"failure");
    EXPECT_EQ(line.Serialize(), L"result=failure|x=1");
}

TEST(ScriptLine, EncodesSeparatorsPercentAndControlCharacters)
{
    ScriptLine line;
    line.Set(L"", L"cmd");
    line.Set(L"v", L"a|b=c%d");
    // The space (0x20) and é are left as they are; only units below 0x20, percent, bar and equals
    // become %XX.
    line.Set(L"w", L"tab\there\r\n"s + L'\0' + L"\x1F\x20\x00E9");
    EXPECT_EQ(line.Serialize(), L"cmd|v=a%7Cb%3Dc%25d|w=tab%09here%0D%0A%00%1F \x00E9");
    // Re-parsing the encoded text must give back the same map, with the NUL and CR/LF included.
    EXPECT_EQ(ScriptLine(line.Serialize()).Fields(), line.Fields());
}

TEST(ScriptLine, EmptyMapGivesEmptyText)
{
    EXPECT_EQ(ScriptLine().Serialize(), L"");
}

TEST(ScriptLine, LoneEmptyCommandSurvivesTheRoundTrip)
{
    const ScriptLine line(L"install|");
    // "install|" parses to a map holding only an empty command, so its serialized text must parse
    // back to that map rather than to an empty one.
    EXPECT_EQ(ScriptLine(line.Serialize()).Fields(), line.Fields());
}

TEST(ScriptLine, GetHasAndYes)
{
    // Get returns an empty string both for an absent name and for an empty value, and only Has
    // tells them apart. IsYes needs exactly "yes", so case and a trailing space both count.
    const ScriptLine line(L"cmd|empty=|flag=yes|upper=Yes|spaced=yes ");
    EXPECT_EQ(line.Get(L"absent"), L"");
    EXPECT_FALSE(line.Has(L"absent"));
    EXPECT_TRUE(line.Has(L"empty"));
    EXPECT_EQ(line.Get(L"empty"), L"");
    EXPECT_EQ(line.Command(), L"cmd");
    EXPECT_TRUE(line.IsYes(L"flag"));
    EXPECT_FALSE(line.IsYes(L"upper"));
    EXPECT_FALSE(line.IsYes(L"spaced"));
    EXPECT_FALSE(line.IsYes(L"absent"));
}

TEST(ScriptLine, ParseReplacesEarlierContent)
{
    ScriptLine line(L"a|b=1");
    // Parse clears the earlier fields before filling new ones, and an empty text leaves no fields
    // at all.
    line.Parse(L"c=2");
    EXPECT_EQ(line.Fields(), (Fields{{L"c", L"2"}}));
    line.Parse(L"");
    EXPECT_TRUE(line.Fields().empty());
}

struct DecodeCase
{
    std::wstring encoded;
    std::wstring decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << Printable(c.encoded);
}

class PercentDecoding : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(PercentDecoding, Decodes)
{
    EXPECT_EQ(PercentDecode(GetParam().encoded), GetParam().decoded);
}

// Escapes are gathered as UTF-8 and, when a sequence is complete, become one UTF-16 unit; hex
// digits may be upper or lower case. A sequence that is incomplete, starts with a continuation
// byte or spans four bytes stays as written. A three-byte form of a surrogate decodes to that lone
// unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecoding,
    testing::Values(DecodeCase{L"%7C%3D%25%09", L"|=%\t"}, DecodeCase{L"%C3%A9", L"\x00E9"},
                    DecodeCase{L"%c3%a9", L"\x00E9"}, DecodeCase{L"%E2%82%AC", L"\x20AC"},
                    DecodeCase{L"%00", L"\0"s}, DecodeCase{L"%ED%A0%80", L"\xD800"},
                    // Broken sequences stay as they stand.
                    DecodeCase{L"%G1", L"%G1"}, DecodeCase{L"abc%", L"abc%"}, DecodeCase{L"%4", L"%4"},
                    DecodeCase{L"%", L"%"}, DecodeCase{L"%80", L"%80"}, DecodeCase{L"%C3", L"%C3"},
                    DecodeCase{L"%C3x", L"%C3x"}, DecodeCase{L"%C3%4", L"%C3%4"},
                    DecodeCase{L"%E2%82", L"%E2%82"}, DecodeCase{L"%F0%9F%98%80", L"%F0%9F%98%80"},
                    // A complete escape that is no continuation byte ends the sequence with it.
                    DecodeCase{L"%C3%41", L"%C3%41"}, DecodeCase{L"%E2%82%41B", L"%E2%82%41B"},
                    // A broken escape does not swallow the escape after it.
                    DecodeCase{L"%%41", L"%A"}, DecodeCase{L"%C3%%A9", L"%C3%%A9"},
                    DecodeCase{L"%4%41", L"%4A"}, DecodeCase{L"plain \xD800 text", L"plain \xD800 text"}));

TEST(PercentEncoding, EncodesOnlyControlsPercentEqualsAndBar)
{
    // Only units below 0x20, "|", "=" and "%" are escaped; DEL (0x7F), non-ASCII units and lone
    // surrogates pass through unchanged.
    EXPECT_EQ(PercentEncode(L"a b\x00E9\xD800~"), L"a b\x00E9\xD800~");
    EXPECT_EQ(PercentEncode(L"\x01\x7F|=%"), L"%01\x7F%7C%3D%25");
}

// Random texts over an alphabet rich in separators, escapes and odd code units.
std::wstring RandomText(std::mt19937& random, size_t maxLength)
{
    // Hex digits and repeated "%" make partial and complete escapes common, and the odd units
    // include a surrogate pair and U+FFFF.
    static const std::wstring alphabet =
        L"ab|=%%%0123456789ACEFcef G\r\n\t "s + L'\0' + L"\xD800\xDC00\x00E9\xFFFF";
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // The length is drawn first, from 0 to maxLength inclusive, and then each unit is picked on
    // its own.
    std::wstring text(length(random), L' ');
    for (wchar_t& c : text)
        c = alphabet[pick(random)];
    return text;
}

TEST(ScriptLineRoundTrip, ParsedLinesSerializeAndParseToTheSameMap)
{
    // Fixed seeds make every run draw the same texts, so a failing case number can be run again.
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i)
    {
        const std::wstring text = RandomText(random, 40);
        const ScriptLine parsed(text);
        const std::wstring serialized = parsed.Serialize();
        const ScriptLine reparsed(serialized);
        ASSERT_EQ(reparsed.Fields(), parsed.Fields()) << "case " << i;
        // This second check shows that Serialize is stable: serializing the reparsed map
        // reproduces the text exactly.
        ASSERT_EQ(reparsed.Serialize(), serialized) << "case " << i;
    }
}

TEST(ScriptLineRoundTrip, RandomMapsSurviveSerialization)
{
    std::mt19937 random(77);
    std::uniform_int_distribution<int> count(0, 5);
    for (int i = 0; i < 5000; ++i)
    {
        ScriptLine line;
        for (int k = count(random); k > 0; --k)
            line.Set(k == 1 ? std::wstring() : RandomText(random, 8), RandomText(random, 12));
        ASSERT_EQ(ScriptLine(line.Serialize()).Fields(), line.Fields()) << "case " << i;
    }
}

TEST(ScriptLineRobustness, HugeFieldOfBrokenEscapesParsesAndRoundTrips)
{
    std::wstring text = L"cmd|name=";
    const std::wstring chunk = L"%%G%C3%41%E2%82=%4\xD800"s + L'\0';
    while (text.size() < 5u * 1024u * 1024u) // 10 MB of UTF-16
        text += chunk;
    const ScriptLine parsed(text);
    EXPECT_EQ(parsed.Command(), L"cmd");
    // Only "cmd|name=" (9 units) comes before the value, and the chunk holds no "|", so a length
    // of text.size() - 9 shows that no broken escape, "=" or NUL was decoded or dropped.
    EXPECT_EQ(parsed.Get(L"name").size(), text.size() - 9);
    EXPECT_EQ(ScriptLine(parsed.Serialize()).Fields(), parsed.Fields());
}

TEST(ScriptLineRobustness, HugeLineOfManyFieldsParsesAndRoundTrips)
{
    std::wstring text;
    const std::wstring chunk = L"|a=%C3%A9|=|b%3D=%|c";
    while (text.size() < 5u * 1024u * 1024u)
        text += chunk;
    const ScriptLine parsed(text);
    // Each chunk ends in a lone "c" field, and later unnamed fields replace earlier ones, so the
    // command is the "c" of the last chunk.
    EXPECT_EQ(parsed.Command(), L"c");
    EXPECT_EQ(parsed.Get(L"a"), L"\x00E9");
    EXPECT_EQ(ScriptLine(parsed.Serialize()).Fields(), parsed.Fields());
}
} // namespace
