#include "engine/CommandLineBuilder.h"

#include "engine/Keywords.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/FindFile.h"
#include "reporting/Errors.h"

#include <windows.h>

namespace
{
std::wstring JoinArguments(std::wstring commandLine, const std::wstring& argumentText)
{
    if (!argumentText.empty())
        commandLine += L' ' + argumentText;
    return commandLine;
}
} // namespace

std::wstring BuildCommandLine(const SetupEngine& engine, const ScriptLine& line, const std::wstring& prefix,
                              std::wstring argumentText, bool& error, bool forceNoQuotes)
{
    std::wstring program = line.Get(Params::Program);
    if (program.empty())
        ThrowError(E_FAIL, __FILE_NAME__, __LINE__);

    const bool expanded = MakeSpecialFolderPath(engine, program, error);
    if (error)
        return JoinArguments(prefix, argumentText);
    if (!expanded && !PathExists(program))
        program = engine.workingFolder + program;

    std::wstring commandLine = prefix;
    if (program.find(L' ') != std::wstring::npos)
        commandLine += L'"' + program + L'"';
    else
        commandLine += program;

    for (int number = 1;; ++number)
    {
        const std::wstring plainName = Params::Arg + std::to_wstring(number);
        const std::wstring quotedName = Params::ArgQuoted + std::to_wstring(number);
        if (line.Has(plainName))
            AddArgument(line, plainName, argumentText, false, forceNoQuotes);
        else if (line.Has(quotedName))
            AddArgument(line, quotedName, argumentText, true, forceNoQuotes);
        else
            break;
    }
    return JoinArguments(std::move(commandLine), argumentText);
}

void AddArgument(const ScriptLine& line, const std::wstring& parameterName, std::wstring& argumentText,
                 bool forceQuotes, bool forceNoQuotes)
{
    if (!argumentText.empty())
        argumentText += L' ';
    const std::wstring& value = line.Get(parameterName);

    const bool hasSpace = value.find(L' ') != std::wstring::npos;
    const bool quoted = !forceNoQuotes && (forceQuotes || hasSpace);
    if (quoted)
        argumentText += L'"' + value + L'"';
    else
        argumentText += value;

    LOG_DEBUG(L"AddArgument", L"Adding %squoted command line argument '%s' (force-no-quotes '%s').",
              !quoted ? L"non-" : (forceQuotes ? L"force-" : L""), value.c_str(),
              forceNoQuotes ? L"yes" : L"no");
}
