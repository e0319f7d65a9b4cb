/*
 * Reads the program's command line as split tokens: tokens that are not switches are collected in
 * order as positional arguments, and switches set the elevated-copy, quiet and background flags on
 * the engine's process state. The script-url switch calls the given callback, and the two-argument
 * overload passes ShowScriptInformation. HasElevatedSwitch checks only for the elevated switch and
 * needs no engine.
 */
#include "app/CommandLine.h"

#include "app/ScriptInformation.h"
#include "commands/elevation/ElevatedCommandLine.h"
#include "engine/CommandLineTokens.h"
#include "engine/Keywords.h"
#include "logging/Log.h"

bool HasElevatedSwitch(const wchar_t* commandLine)
{
    // A switch's name is compared without its first character, the switch sign.
    for (const std::wstring& token : SplitCommandLine(commandLine))
    {
        if (IsSwitchToken(token) && token.substr(1) == Switches::Elevated)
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
    // Cleared first, so a second parse does not add to the positional arguments of an earlier one.
    positional.clear();
    bool scriptInformationShown = false;
    for (std::wstring& token : SplitCommandLine(commandLine))
    {
        if (!IsSwitchToken(token))
        {
            positional.push_back(std::move(token));
            continue;
        }

        const std::wstring name = token.substr(1);
        if (name == Switches::Elevated)
        {
            engine.process.elevatedCopy = true;
            LOG_INFO("ParseCommandLine", L"Running elevated.");
        }
        else if (name == Switches::ScriptUrl)
        {
            showScriptInformation();
            scriptInformationShown = true;
        }
        else if (name == Switches::Quiet)
        {
            engine.process.quiet = true;
            LOG_INFO("ParseCommandLine",
                     L"'quiet' switch specified, Windows Installer will be run with basic UI.");
        }
        else if (name == Switches::Background)
        {
            engine.process.background = true;
            LOG_INFO("ParseCommandLine",
                     L"'background' switch specified, if-not-background sections will be skipped and Windows "
                     L"Installer UI level will be set to 'None'.");
        }
        else if (!IsJournalDigestSwitch(name)) // read with the rest of an elevated copy's command line
        {
            // Unknown switches are only logged, and parsing goes on with the next token.
            LOG_ERROR("ParseCommandLine", L"Unrecognized command line switch '%s'.", token.c_str());
        }
    }
    // Every token is still handled, but the result is false once the script information was shown.
    return !scriptInformationShown;
}
