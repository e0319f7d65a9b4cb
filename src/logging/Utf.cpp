/*
 * Converts between UTF-8 and UTF-16 by hand: Utf8ToUtf16 decodes one sequence at a time into a
 * code point, and AppendUtf16 writes it as one unit or a surrogate pair. Utf16ToUtf8 pairs
 * surrogates into a code point, and AppendUtf8 writes it as one to four bytes. Invalid UTF-8
 * becomes U+FFFD, while unpaired UTF-16 surrogates pass through as their own three-byte value.
 */
#include "logging/Utf.h"

#include <cstdint>

namespace
{
constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t MaxCodePoint = 0x10FFFF;

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

void AppendUtf16(std::wstring& out, char32_t codePoint)
{
    if (codePoint < 0x10000)
    {
        out.push_back(static_cast<wchar_t>(codePoint));
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    // Example: U+1F600 gives offset 0xF600, so 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    out.push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint > MaxCodePoint)
        codePoint = ReplacementCharacter;
    if (codePoint < 0x80)
    {
        out.push_back(static_cast<char>(codePoint));
    }
    else if (codePoint < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 could only
    // start values beyond U+10FFFF, so they count as lone invalid bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

char32_t MinimumForLength(std::size_t length)
{
    return length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
}
} // namespace

std::wstring Utf8ToUtf16(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        if (length == 1)
        {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        if (length == 0)
        {
            out.push_back(static_cast<wchar_t>(ReplacementCharacter));
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four; C3 A9
        // gives (3 << 6) | 0x29 = U+00E9.
        char32_t codePoint = lead & (0xFF >> (length + 1));
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + taken])))
        {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Three-byte forms of 0xD800 to 0xDFFF are not replaced, so a lone surrogate written by
        // Utf16ToUtf8 reads back as the same unit.
        if (taken < length || codePoint < MinimumForLength(length) || codePoint > MaxCodePoint)
            codePoint = ReplacementCharacter; // cut short (also at the end), overlong or out of range
        AppendUtf16(out, codePoint);
        // A cut-short sequence advances only past the bytes it took, so the byte that broke it is
        // decoded next as its own lead: E2 82 41 gives U+FFFD then 'A'.
        i += taken;
    }
    return out;
}

std::string Utf16ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t unit = static_cast<std::uint16_t>(text[i]);
        if (unit < 0x80)
        {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        // A high surrogate at the end, or one not followed by a low surrogate, falls through and
        // is encoded alone: 0xD800 becomes ED A0 80.
        if (IsHighSurrogate(unit) && i + 1 < text.size())
        {
            const char32_t next = static_cast<std::uint16_t>(text[i + 1]);
            if (IsLowSurrogate(next))
            {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::wstring DecimalText(long long value)
{
    const std::string digits = std::to_string(value);
    return std::wstring(digits.begin(), digits.end());
}
