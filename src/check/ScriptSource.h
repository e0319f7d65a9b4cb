#pragma once
// A script file as the checker sees it: its lines with their numbers in the file, and what is wrong
// with its encoding. The program itself drops empty lines; the checker keeps the numbers an editor shows.

#include "check/Diagnostic.h"

#include <string>
#include <string_view>
#include <vector>

struct SourceLine
{
    int number = 0; // 1-based, as an editor counts
    std::wstring text;
};

struct ScriptSource
{
    std::vector<SourceLine> lines; // without empty lines
    std::vector<Diagnostic> problems;
};

// Reads the file; a file that cannot be opened or is no UTF-16 LE text yields no lines and a problem.
ScriptSource ReadScriptSource(const std::wstring& path);

// The same from the file's bytes.
ScriptSource DecodeScriptBytes(std::string_view bytes);
