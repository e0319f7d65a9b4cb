#pragma once
// Assembling a program's command line from a script line's program, arg<N> and arg-quoted<N>
// parameters (execute, write-registry-string, write-registry-run-once).

#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"

#include <string>

// prefix + program (special-folder variable expanded, else taken from the working folder unless it starts
// with a drive or a UNC prefix: the current directory, often a downloads folder, never counts; quoted when it
// holds a space) + the arguments appended to argumentText. An unrecognised variable sets the error flag and
// leaves the program out. An empty program raises E_FAIL.
std::wstring BuildCommandLine(const SetupEngine& engine, const ScriptLine& line, const std::wstring& prefix,
                              std::wstring argumentText, bool& error, bool forceNoQuotes);

// A program's command line in its parts, for callers that start the program themselves.
struct ProgramCommand
{
    std::wstring commandLine; // program and arguments
    std::wstring program;     // quoted when it holds a space; empty after an unrecognised variable
    std::wstring arguments;
    bool unknownFolder = false; // `program` named a special-folder variable that is not known
};

// The same assembly as BuildCommandLine without prefix, its parts kept apart.
ProgramCommand BuildProgramCommand(const SetupEngine& engine, const ScriptLine& line, bool forceNoQuotes);

// Appends the value of the named parameter to the argument text, after a space when the text is not
// empty; quoted when forced or when it holds a space, never when quotes are forced off. A quoted value's
// trailing backslashes are doubled, so that they do not escape the closing quote.
void AddArgument(const ScriptLine& line, const std::wstring& parameterName, std::wstring& argumentText,
                 bool forceQuotes, bool forceNoQuotes);
