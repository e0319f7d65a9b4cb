/*
 * Reads a script file and decodes it into numbered lines plus encoding problems. ReadScriptSource
 * reads the whole file into memory and hands the bytes to DecodeScriptBytes. That function rejects
 * other encodings and accepts UTF-16 LE with or without a byte order mark. It builds the code
 * units and splits them at line breaks. AddLine checks each kept line for NUL characters and
 * unpaired surrogates. Once the encoding is accepted, a problem never stops a line from being
 * kept.
 */
#include "check/ScriptSource.h"

#include "platform/UniqueHandle.h"

#include <windows.h>

namespace
{
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Text without a mark is taken for UTF-16 LE when most of its odd bytes are zero, as in Latin text, or
// when its field separators and line breaks are UTF-16 LE characters, as in any script.
bool LooksLikeUtf16Le(std::string_view bytes)
{
    size_t zeros = 0;
    size_t separators = 0;
    for (size_t index = 1; index < bytes.size(); index += 2)
    {
        zeros += bytes[index] == '\0' ? 1 : 0;
        const char low = bytes[index - 1];
        separators += bytes[index] == '\0' && (low == '|' || low == '\n' || low == '=') ? 1 : 0;
    }
    // Example: the 8 bytes A,0,B,0,C,0,D,0 have zeros in all 4 odd bytes, and 4*4 >= 4*3, so they
    // pass. One '|', '=' or line feed followed by a zero byte is also enough.
    return bytes.size() >= 2 && (zeros * 4 >= (bytes.size() / 2) * 3 || separators > 0);
}

// Only the first bad unit of a line is reported, at its 1-based column, and the line is kept
// either way. A lead unit followed by a trail unit is stepped over as a pair.
void AddLine(ScriptSource& source, int number, std::wstring text)
{
    for (size_t index = 0; index < text.size(); ++index)
    {
        const wchar_t unit = text[index];
        const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
        const bool trail = unit >= 0xDC00 && unit <= 0xDFFF;
        const bool pairedLead =
            lead && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF;
        if (unit == L'\0' || (lead && !pairedLead) || trail)
        {
            source.problems.push_back({number, static_cast<int>(index) + 1, DiagnosticCode::UnreadableText,
                                       unit == L'\0' ? L"the line holds a NUL character"
                                                     : L"the line holds half of a surrogate pair"});
            break;
        }
        if (pairedLead)
            ++index;
    }
    source.lines.push_back({number, std::move(text)});
}
} // namespace

ScriptSource DecodeScriptBytes(std::string_view bytes)
{
    ScriptSource source;
    // Rejects a UTF-8 or big-endian mark, and unmarked non-empty bytes that do not look like
    // UTF-16 LE. An empty file falls through and yields only the missing-mark problem.
    if (bytes.starts_with(Utf8Mark) || bytes.starts_with(Utf16BeMark) ||
        (!bytes.starts_with(Utf16LeMark) && !bytes.empty() && !LooksLikeUtf16Le(bytes)))
    {
        const wchar_t* what = bytes.starts_with(Utf8Mark)      ? L"UTF-8"
                              : bytes.starts_with(Utf16BeMark) ? L"UTF-16 big-endian"
                                                               : L"8-bit text (UTF-8 or ANSI)";
        source.problems.push_back({1, 1, DiagnosticCode::NotUtf16,
                                   std::wstring(L"the file is ") + what +
                                       L"; the program reads only UTF-16 little-endian text: save it as "
                                       L"\"Unicode\" (UTF-16 LE with byte order mark)"});
        return source;
    }
    if (bytes.starts_with(Utf16LeMark))
        bytes.remove_prefix(Utf16LeMark.size());
    else
        source.problems.push_back(
            {1, 1, DiagnosticCode::NoByteOrderMark,
             L"the file has no byte order mark; save it as UTF-16 LE with byte order mark"});

    // A trailing odd byte is left out of the code units and reported after the lines.
    const bool oddByte = bytes.size() % 2 != 0;
    std::wstring text(bytes.size() / 2, L'\0');
    // Each unit is low byte first; the casts to unsigned char keep bytes of 0x80 and above from
    // sign-extending into the high byte.
    for (size_t index = 0; index < text.size(); ++index)
        text[index] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * index]) |
                                           (static_cast<unsigned char>(bytes[2 * index + 1]) << 8));

    int number = 1;
    std::wstring current;
    for (size_t index = 0; index < text.size(); ++index)
    {
        const wchar_t unit = text[index];
        if (unit != L'\r' && unit != L'\n')
        {
            current += unit;
            continue;
        }
        // An empty line gives no SourceLine but still advances number, so later lines keep the
        // numbers an editor shows.
        if (!current.empty())
            AddLine(source, number, std::move(current));
        current.clear();
        // CR LF is one line break; a lone CR or LF is one too.
        if (unit == L'\r' && index + 1 < text.size() && text[index + 1] == L'\n')
            ++index;
        ++number;
    }
    if (!current.empty())
        AddLine(source, number, std::move(current));
    if (oddByte)
        source.problems.push_back({number, 1, DiagnosticCode::UnreadableText,
                                   L"the file ends in half a character (an odd number of bytes)"});
    return source;
}

ScriptSource ReadScriptSource(const std::wstring& path)
{
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // Files over 64 MiB are reported as not openable, which also keeps the size within the DWORD
    // passed to ReadFile.
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024)
    {
        ScriptSource source;
        source.problems.push_back({1, 1, DiagnosticCode::CannotOpen, L"the file cannot be opened"});
        return source;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // A zero-byte file skips the read and goes on to decoding with no bytes.
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
    {
        ScriptSource source;
        source.problems.push_back({1, 1, DiagnosticCode::CannotOpen, L"the file cannot be read"});
        return source;
    }
    return DecodeScriptBytes(bytes);
}
