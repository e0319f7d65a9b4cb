/*
 * Reads a message straight from its .mc table file. TableMessage finds the "MessageId=<id>" line,
 * skips the Language line, and joins the lines up to a lone "." with CR LF. FormatStoredText then
 * applies the escapes.
 */
#include "MessageTableFiles.h"

#include "SetupHarness.h"

#include <sstream>

namespace e2e
{
namespace
{

std::string WithoutCarriageReturn(std::string line)
{
    // getline splits only on LF, so CR LF files leave a trailing CR that would stop "MessageId=7"
    // from matching.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The message compiler's escapes; a line that is not ended by "%0" ends with CR LF.
std::wstring FormatStoredText(const std::wstring& stored)
{
    std::wstring text;
    for (size_t i = 0; i < stored.size(); ++i)
    {
        // A lone '%' as the last character is kept as it is.
        if (stored[i] != L'%' || i + 1 == stored.size())
        {
            text += stored[i];
            continue;
        }
        const wchar_t escape = stored[++i];
        // "%0" drops the rest, including the CR LF added after its line, so "Hi%0\r\n" gives "Hi".
        if (escape == L'0')
            return text;
        if (escape == L'n')
            text += L"\r\n";
        else if (escape == L'r')
            text += L'\r';
        else if (escape == L't')
            text += L'\t';
        else if (escape == L'b')
            text += L' ';
        else
            text += escape; // "%%", "%.", "%!" and the like stand for the character itself
    }
    return text;
}

} // namespace

std::wstring TableMessage(const std::wstring& tag, DWORD id)
{
    const std::optional<std::string> bytes =
        ReadFileBytes(std::wstring(PAVEX_MESSAGES_DIR) + L"\\" + tag + L".mc");
    if (!bytes)
        return {};
    std::istringstream lines(*bytes);
    const std::string header = "MessageId=" + std::to_string(id);
    std::string line;
    while (std::getline(lines, line) && WithoutCarriageReturn(line) != header)
    {
    }
    // The stream has failed when no header matched.
    if (!lines || !std::getline(lines, line)) // the Language= line
        return {};
    std::wstring stored;
    while (std::getline(lines, line) && WithoutCarriageReturn(line) != ".")
        stored += Widen(WithoutCarriageReturn(line)) + L"\r\n";
    return FormatStoredText(stored);
}

} // namespace e2e
