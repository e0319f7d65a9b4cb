#include "engine/PercentEncoding.h"

#include "platform/HexDigits.h"

namespace
{
bool NeedsEscape(wchar_t c)
{
    return c < 0x20 || c == L'%' || c == L'=' || c == L'|';
}

// The byte of a complete escape "%XX" at position, or -1.
int EscapedByteAt(std::wstring_view text, size_t position)
{
    if (position + 2 >= text.size() || text[position] != L'%')
        return -1;
    const int high = HexDigitValue(text[position + 1]);
    const int low = HexDigitValue(text[position + 2]);
    if (high < 0 || low < 0)
        return -1;
    return high * 16 + low;
}

bool IsContinuation(int byte)
{
    return (byte & 0xC0) == 0x80;
}

// Number of escapes of the UTF-8 sequence that starts with this byte, 0 when it starts none.
int SequenceLength(int lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 0;
}
} // namespace

void AppendPercentEncoded(std::wstring& out, std::wstring_view text)
{
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    // Runs of characters that need no escape are appended whole: most fields have no escape at all.
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (!NeedsEscape(c))
            continue;
        out.append(text.substr(runStart, i - runStart));
        const wchar_t escape[] = {L'%', digits[(c >> 4) & 0xF], digits[c & 0xF]};
        out.append(escape, 3);
        runStart = i + 1;
    }
    out.append(text.substr(runStart));
}

std::wstring PercentEncode(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    AppendPercentEncoded(out, text);
    return out;
}

std::wstring PercentDecode(std::wstring_view text)
{
    size_t i = text.find(L'%');
    if (i == std::wstring_view::npos)
        return std::wstring(text); // the common case: nothing to decode
    std::wstring out;
    out.reserve(text.size());
    out.append(text.substr(0, i));
    while (i < text.size())
    {
        const int lead = EscapedByteAt(text, i);
        if (lead < 0)
        {
            out += text[i++]; // an ordinary character, or a '%' without two hex digits
            continue;
        }
        const int length = SequenceLength(lead);
        unsigned int code = 0;
        if (length == 1)
            code = static_cast<unsigned int>(lead);
        else if (length == 2)
            code = static_cast<unsigned int>(lead & 0x1F);
        else if (length == 3)
            code = static_cast<unsigned int>(lead & 0x0F);

        // Read the continuation escapes; a missing one ends the sequence before it, a complete escape
        // whose byte is no continuation byte ends it after it.
        size_t end = i + 3;
        bool complete = length > 0;
        for (int k = 1; complete && k < length; ++k)
        {
            const int next = EscapedByteAt(text, end);
            if (next < 0)
            {
                complete = false;
                break;
            }
            end += 3;
            if (!IsContinuation(next))
                complete = false;
            else
                code = (code << 6) | static_cast<unsigned int>(next & 0x3F);
        }
        if (complete)
            out += static_cast<wchar_t>(code & 0xFFFF);
        else
            out.append(text.substr(i, end - i));
        i = end;
    }
    return out;
}
