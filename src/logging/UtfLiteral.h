#pragma once
// UTF-16 literals encoded as UTF-8 at compile time. A wide log format is written in the source as L"..."
// but only its UTF-8 bytes reach the program: half the size for the ASCII texts most formats are.

#include <array>
#include <cstddef>

// A wide string literal as a template argument.
template <std::size_t N> struct WideLiteral
{
    wchar_t text[N];

    // NOLINTNEXTLINE(google-explicit-constructor): built from the literal itself in a template argument
    consteval WideLiteral(const wchar_t (&literal)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = literal[i];
    }
};

namespace utf_literal
{
constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Calls EmitByte for each UTF-8 byte of the UTF-16 text (up to its terminator). An unpaired surrogate
// is encoded as its own value, as Utf16ToUtf8 does at run time.
template <std::size_t N, typename EmitByte>
consteval void EncodeUtf8(const wchar_t (&text)[N], EmitByte emitByte)
{
    for (std::size_t i = 0; i < N && text[i] != L'\0'; ++i)
    {
        char32_t code = static_cast<char16_t>(text[i]);
        if (IsHighSurrogate(code) && i + 1 < N && IsLowSurrogate(static_cast<char16_t>(text[i + 1])))
        {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (code < 0x80)
        {
            emitByte(code);
        }
        else if (code < 0x800)
        {
            emitByte(0xC0 | (code >> 6));
            emitByte(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            emitByte(0xE0 | (code >> 12));
            emitByte(0x80 | ((code >> 6) & 0x3F));
            emitByte(0x80 | (code & 0x3F));
        }
        else
        {
            emitByte(0xF0 | (code >> 18));
            emitByte(0x80 | ((code >> 12) & 0x3F));
            emitByte(0x80 | ((code >> 6) & 0x3F));
            emitByte(0x80 | (code & 0x3F));
        }
    }
}

template <WideLiteral Literal> consteval std::size_t Utf8Length()
{
    std::size_t length = 0;
    EncodeUtf8(Literal.text, [&length](char32_t) { ++length; });
    return length;
}

template <WideLiteral Literal> consteval auto EncodeLiteral()
{
    std::array<char, Utf8Length<Literal>() + 1> bytes{};
    std::size_t next = 0;
    EncodeUtf8(Literal.text, [&](char32_t byte) { bytes[next++] = static_cast<char>(byte); });
    bytes[next] = '\0';
    return bytes;
}
} // namespace utf_literal

// The UTF-8 bytes of a wide literal with a terminating zero: Utf8Literal<L"Größe">.data() is "Größe" in
// UTF-8.
template <WideLiteral Literal> inline constexpr auto Utf8Literal = utf_literal::EncodeLiteral<Literal>();
