// The log calls of every module: severity test first, then formatting, then the entry.
#include "logging/Log.h"
#include "logging/LogEntryWriter.h"
#include "logging/Utf.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

namespace
{
constexpr std::size_t FormatBufferLength = 4096;

// Truncating: a text longer than the buffer keeps its first FormatBufferLength - 1 characters. The buffer
// lives on the heap: the program's code runs without stack probes, so no frame may reach a page.
std::wstring FormatWide(const wchar_t* format, va_list args)
{
    std::wstring text(FormatBufferLength - 1, L'\0');
    _vsnwprintf(text.data(), FormatBufferLength - 1, format, args);
    text.resize(std::wcslen(text.c_str()));
    return text;
}

// Formats a wide format stored as UTF-8. An ASCII format (nearly all) is widened byte for byte; any
// other goes through the UTF-8 decoder.
std::wstring FormatUtf8Wide(const char* format, va_list args)
{
    std::wstring wideFormat;
    wideFormat.reserve(std::strlen(format));
    for (const char* ascii = format; static_cast<unsigned char>(*ascii) - 1u < 0x7Fu; ++ascii)
        wideFormat.push_back(static_cast<wchar_t>(*ascii));
    if (format[wideFormat.size()] != '\0')
        wideFormat = Utf8ToUtf16(format);
    return FormatWide(wideFormat.c_str(), args);
}

std::wstring CategoryText(const char* category)
{
    return category != nullptr ? Utf8ToUtf16(category) : std::wstring();
}
} // namespace

std::uint32_t EnabledSeverities = 0;

void LogFormat(std::uint32_t severity, const char* category, const char*, int, const wchar_t* format, ...)
{
    if (!IsLogEnabled(severity))
        return;
    va_list args;
    va_start(args, format);
    const std::wstring text = FormatWide(format, args);
    va_end(args);
    WriteLogEntry(severity, CategoryText(category), text);
}

void LogFormat(std::uint32_t severity, const char* category, const char*, int, Utf8WideFormat format, ...)
{
    if (!IsLogEnabled(severity))
        return;
    va_list args;
    va_start(args, format);
    const std::wstring text = FormatUtf8Wide(format.text, args);
    va_end(args);
    WriteLogEntry(severity, CategoryText(category), text);
}
