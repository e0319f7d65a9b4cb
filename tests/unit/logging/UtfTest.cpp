/*
 * Checks the UTF-16 and UTF-8 converters in both directions with named, parameterized cases. It
 * also round-trips every nonzero 16-bit unit and compares the compile-time Utf8Literal encoder
 * with the run-time one. Unpaired surrogates are written as their own three-byte forms rather than
 * replaced, and the decoder accepts those forms back. In the cases shown, each malformed UTF-8
 * sequence becomes one U+FFFD.
 */
#include "logging/Utf.h"
#include "logging/UtfLiteral.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Utf16ToUtf8Case
{
    const char* name;
    std::wstring wide;
    std::string utf8;
};

// Makes gtest print the case name in failure messages instead of dumping the strings.
void PrintTo(const Utf16ToUtf8Case& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf16ToUtf8Case>
{
};

TEST_P(Utf16ToUtf8Test, Encodes)
{
    EXPECT_EQ(Utf16ToUtf8(GetParam().wide), GetParam().utf8);
}

// Each test is named after its case's name field. Trace of the pair case: (0xD83D - 0xD800) << 10
// = 0xF400, plus 0xDE00 - 0xDC00 = 0x200, plus 0x10000 gives 0x1F600, which takes four bytes. A
// high surrogate not followed by a low one, whether at the end or before ASCII, and any low
// surrogate on its own, are each encoded separately as three bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8Test,
    ::testing::Values(
        Utf16ToUtf8Case{"Empty", L"", ""}, Utf16ToUtf8Case{"Ascii", L"Run\t1", "Run\t1"},
        Utf16ToUtf8Case{"TwoBytes", L"\u00e9\u07ff", "\xc3\xa9\xdf\xbf"},
        Utf16ToUtf8Case{"ThreeBytes", L"\u20ac\uffff", "\xe2\x82\xac\xef\xbf\xbf"},
        // U+1F600 as a surrogate pair becomes one four-byte sequence.
        Utf16ToUtf8Case{"SurrogatePair", std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b'},
                        "a\xf0\x9f\x98\x80"
                        "b"},
        Utf16ToUtf8Case{"HighestPair", std::wstring{wchar_t(0xDBFF), wchar_t(0xDFFF)}, "\xf4\x8f\xbf\xbf"},
        Utf16ToUtf8Case{"LoneHighAtEnd", std::wstring{L'a', wchar_t(0xD83D)}, "a\xed\xa0\xbd"},
        Utf16ToUtf8Case{"HighBeforeAscii", std::wstring{wchar_t(0xD800), L'x'}, "\xed\xa0\x80x"},
        Utf16ToUtf8Case{"LoneLow", std::wstring{wchar_t(0xDC00), L'x'}, "\xed\xb0\x80x"},
        Utf16ToUtf8Case{"LowThenHigh", std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)},
                        "\xed\xb8\x80\xed\xa0\xbd"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8ToUtf16Case
{
    const char* name;
    std::string utf8;
    std::wstring wide;
};

void PrintTo(const Utf8ToUtf16Case& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8ToUtf16Case>
{
};

TEST_P(Utf8ToUtf16Test, Decodes)
{
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().wide);
}

// Truncated, stray, invalid-lead, overlong and above-U+10FFFF input each collapse to one U+FFFD,
// while the next byte, such as 'z', still decodes normally.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16Test,
    ::testing::Values(Utf8ToUtf16Case{"Empty", "", L""}, Utf8ToUtf16Case{"Ascii", "Setup", L"Setup"},
                      Utf8ToUtf16Case{"Multibyte", "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac",
                                      L"Gr\u00fc\u00dfe \u20ac"},
                      Utf8ToUtf16Case{"FourBytesToPair", "\xf0\x9f\x98\x80",
                                      std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},
                      // A truncating formatter may cut a sequence at the end of its buffer.
                      Utf8ToUtf16Case{"IncompleteTwoByteTail", "ab\xc3", L"ab\ufffd"},
                      Utf8ToUtf16Case{"IncompleteThreeByteTail", "ab\xe2\x82", L"ab\ufffd"},
                      Utf8ToUtf16Case{"IncompleteFourByteTail", "ab\xf0\x9f\x98", L"ab\ufffd"},
                      Utf8ToUtf16Case{"CutSequenceInside", "a\xe2\x82z", L"a\ufffdz"},
                      Utf8ToUtf16Case{"StrayContinuation", "a\x80z", L"a\ufffdz"},
                      Utf8ToUtf16Case{"InvalidLead", "a\xffz", L"a\ufffdz"},
                      Utf8ToUtf16Case{"Overlong", "a\xe0\x80\xafz", L"a\ufffdz"},
                      Utf8ToUtf16Case{"AboveMaximum", "a\xf4\x90\x80\x80z", L"a\ufffdz"},
                      // What Utf16ToUtf8 makes of an unpaired surrogate comes back unchanged.
                      Utf8ToUtf16Case{"EncodedSurrogate", "\xed\xa0\xbd", std::wstring{wchar_t(0xD83D)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf, EveryUnitSurvivesTheRoundTrip)
{
    std::wstring all;
    // Consecutive units 0xD800 to 0xDBFE are each followed by another high surrogate, so they stay
    // unpaired. Only 0xDBFF followed by 0xDC00 forms a pair (U+10FC00), and 0xDC01 to 0xDFFF are
    // lone lows, so both encoder paths are exercised.
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit)
        all.push_back(static_cast<wchar_t>(unit));
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(all)), all);
}
} // namespace

namespace
{
// The bytes of a literal encoded at compile time, without the terminator, which must follow them.
template <WideLiteral Literal> std::string CompileTimeUtf8()
{
    constexpr auto& bytes = Utf8Literal<Literal>;
    // Checked at compile time: the encoded array must end in the terminator, and size() - 1 then
    // drops it.
    static_assert(bytes.back() == '\0');
    return std::string(bytes.data(), bytes.size() - 1);
}

TEST(Utf8LiteralTest, EncodesAsTheRunTimeEncoder)
{
    const struct
    {
        const char* name;
        std::string compiled;
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {"Empty", CompileTimeUtf8<L"">(), L"", ""},
        {"Ascii", CompileTimeUtf8<L"Run %s (%hs) %I64u\t\r\n">(), L"Run %s (%hs) %I64u\t\r\n",
         "Run %s (%hs) %I64u\t\r\n"},
        {"TwoBytes", CompileTimeUtf8<L"Gr\u00f6\u00dfe \u07ff">(), L"Gr\u00f6\u00dfe \u07ff",
         "Gr\xc3\xb6\xc3\x9f"
         "e \xdf\xbf"},
        {"ThreeBytes", CompileTimeUtf8<L"\u20ac \u4e2d\u6587 \uffff">(), L"\u20ac \u4e2d\u6587 \uffff",
         "\xe2\x82\xac \xe4\xb8\xad\xe6\x96\x87 \xef\xbf\xbf"},
        {"SurrogatePair", CompileTimeUtf8<L"a\U0001F600b\U0010FFFF">(), L"a\U0001F600b\U0010FFFF",
         "a\xf0\x9f\x98\x80"
         "b\xf4\x8f\xbf\xbf"},
        {"UnpairedSurrogates", CompileTimeUtf8<L"\xD800x\xDC00">(), L"\xD800x\xDC00",
         "\xed\xa0\x80x\xed\xb0\x80"},
        {"LowBeforeHigh", CompileTimeUtf8<L"\xDC00\xD800">(), L"\xDC00\xD800", "\xed\xb0\x80\xed\xa0\x80"},
    };
    // Each case is checked against the expected bytes and against Utf16ToUtf8, so the compile-time
    // and run-time encoders must also agree on unpaired and reversed surrogates.
    for (const auto& testCase : cases)
    {
        // Names the failing case, since all cases share one test name.
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.compiled, testCase.utf8);
        EXPECT_EQ(testCase.compiled, Utf16ToUtf8(testCase.wide));
    }
}
} // namespace
