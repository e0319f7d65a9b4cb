#include "engine/CommandLineBuilder.h"

#include "engine/Keywords.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "logging/Utf.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <cwctype>

namespace
{
std::wstring JoinArguments(std::wstring commandLine, const std::wstring& argumentText)
{
    if (!argumentText.empty())
        commandLine += L' ' + argumentText;
    return commandLine;
}

// The backslashes that end a value, once more: doubled before the closing quote that the command line
// adds, they stay backslashes to a program that reads its arguments the usual way, instead of escaping
// that quote. Quotes inside the value stay as they are: some programs parse their command line
// themselves and expect NAME="a b" verbatim.
std::wstring TrailingBackslashes(const std::wstring& value)
{
    const size_t lastOther = value.find_last_not_of(L'\\');
    const size_t count = lastOther == std::wstring::npos ? value.size() : value.size() - lastOther - 1;
    return std::wstring(count, L'\\');
}

// "C:..." or "\\server\...": anything else is relative to the working folder.
bool HasDriveOrUncPrefix(const std::wstring& path)
{
    const bool drive = path.size() >= 2 && iswalpha(path[0]) && path[1] == L':';
    return drive || path.rfind(L"\\\\", 0) == 0;
}

// arg<N> and arg-quoted<N> from 1 while the numbers are continuous; arg<N> wins.
void AppendNumberedArguments(const ScriptLine& line, std::wstring& argumentText, bool forceNoQuotes)
{
    for (int number = 1;; ++number)
    {
        const std::wstring plainName = Params::Arg + DecimalText(number);
        const std::wstring quotedName = Params::ArgQuoted + DecimalText(number);
        if (line.Has(plainName))
            AddArgument(line, plainName, argumentText, false, forceNoQuotes);
        else if (line.Has(quotedName))
            AddArgument(line, quotedName, argumentText, true, forceNoQuotes);
        else
            break;
    }
}

// The program as the command line shows it (quoted when it holds a space); empty with `error` set when
// it names an unknown special folder.
std::wstring ResolvedProgram(const SetupEngine& engine, const ScriptLine& line, bool& error)
{
    std::wstring program = line.Get(Params::Program);
    if (program.empty())
        ThrowError(E_FAIL, __FILE_NAME__, __LINE__);
    const bool expanded = MakeSpecialFolderPath(engine, program, error);
    if (error)
        return std::wstring();
    if (!expanded && !HasDriveOrUncPrefix(program))
        program = engine.folders.working + program;
    return program.find(L' ') != std::wstring::npos ? L'"' + program + L'"' : program;
}
} // namespace

ProgramCommand BuildProgramCommand(const SetupEngine& engine, const ScriptLine& line, bool forceNoQuotes)
{
    ProgramCommand command;
    command.program = ResolvedProgram(engine, line, command.unknownFolder);
    if (command.unknownFolder)
        return command;
    AppendNumberedArguments(line, command.arguments, forceNoQuotes);
    command.commandLine = JoinArguments(command.program, command.arguments);
    return command;
}

std::wstring BuildCommandLine(const SetupEngine& engine, const ScriptLine& line, const std::wstring& prefix,
                              std::wstring argumentText, bool& error, bool forceNoQuotes)
{
    const std::wstring program = ResolvedProgram(engine, line, error);
    if (error)
        return JoinArguments(prefix, argumentText);
    AppendNumberedArguments(line, argumentText, forceNoQuotes);
    return JoinArguments(prefix + program, argumentText);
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
        argumentText += L'"' + value + TrailingBackslashes(value) + L'"';
    else
        argumentText += value;

    LOG_DEBUG("AddArgument", L"Adding %squoted command line argument '%s' (force-no-quotes '%s').",
              !quoted ? L"non-" : (forceQuotes ? L"force-" : L""), value.c_str(),
              forceNoQuotes ? L"yes" : L"no");
}
