#include "app/CommandLine.h"

#include "app/ScriptInformation.h"
#include "engine/Keywords.h"
#include "logging/Log.h"

namespace
{
// One token from the current position, surrounding quotes removed; moves past it and the spaces after it.
// Only spaces separate tokens, and there is no escape: a quoted token ends at the next quote.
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

bool IsSwitch(const std::wstring& token)
{
    return !token.empty() && (token.front() == L'-' || token.front() == L'/');
}
} // namespace

bool HasElevatedSwitch(const wchar_t* commandLine)
{
    const wchar_t* position = commandLine != nullptr ? commandLine : L"";
    while (*position == L' ')
        ++position;
    while (*position != L'\0')
    {
        const std::wstring token = NextToken(position);
        if (IsSwitch(token) && token.substr(1) == Switches::Elevated)
            return true;
    }
    return false;
}

bool ParseCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& positional, SetupEngine& engine)
{
    return ParseCommandLine(commandLine, positional, engine, ShowScriptInformation);
}

bool ParseCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& positional, SetupEngine& engine,
                      const std::function<void()>& showScriptInformation)
{
    positional.clear();
    bool scriptInformationShown = false;
    const wchar_t* position = commandLine != nullptr ? commandLine : L"";
    // A leading space would otherwise give an empty token where the program path belongs.
    while (*position == L' ')
        ++position;

    while (*position != L'\0')
    {
        std::wstring token = NextToken(position);
        if (!IsSwitch(token))
        {
            positional.push_back(std::move(token));
            continue;
        }

        const std::wstring name = token.substr(1);
        if (name == Switches::Elevated)
        {
            engine.elevatedInstance = true;
            LOG_INFO(L"ParseCommandLine", L"Running elevated.");
        }
        else if (name == Switches::ScriptUrl)
        {
            showScriptInformation();
            scriptInformationShown = true;
        }
        else if (name == Switches::Quiet)
        {
            engine.quiet = true;
            LOG_INFO(L"ParseCommandLine",
                     L"'quiet' switch specified, Windows Installer will be run with basic UI.");
        }
        else if (name == Switches::Background)
        {
            engine.background = true;
            LOG_INFO(L"ParseCommandLine",
                     L"'background' switch specified, if-not-background sections will be skipped and Windows "
                     L"Installer UI level will be set to 'None'.");
        }
        else
        {
            LOG_ERROR(L"ParseCommandLine", L"Unrecognized command line switch '%s'.", token.c_str());
        }
    }
    return !scriptInformationShown;
}
