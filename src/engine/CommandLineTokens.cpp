#include "engine/CommandLineTokens.h"

namespace
{
// One token from the current position; moves past it and the spaces after it.
std::wstring NextToken(const wchar_t*& position)
{
    const wchar_t* start = position;
    const wchar_t* end = nullptr;
    if (*start == L'"')
    {
        ++start;
        end = start;
        while (*end != L'\0' && *end != L'"')
            ++end;
        position = *end == L'"' ? end + 1 : end;
    }
    else
    {
        end = start;
        while (*end != L'\0' && *end != L' ')
            ++end;
        position = end;
    }
    while (*position == L' ')
        ++position;
    return std::wstring(start, end);
}
} // namespace

std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine)
{
    std::vector<std::wstring> tokens;
    const wchar_t* position = commandLine != nullptr ? commandLine : L"";
    // A leading space would otherwise give an empty token where the program path belongs.
    while (*position == L' ')
        ++position;
    while (*position != L'\0')
        tokens.push_back(NextToken(position));
    return tokens;
}

bool IsSwitchToken(const std::wstring& token)
{
    return !token.empty() && (token.front() == L'-' || token.front() == L'/');
}
