#pragma once
// The checks of one line on its own: its command, its parameters and their values.

#include "check/Diagnostic.h"
#include "check/ScriptSource.h"
#include "engine/CommandDispatch.h"

#include <vector>

// True when the program treats the line as a comment.
bool IsCommentLine(const std::wstring& text);

void CheckLine(const SourceLine& line, CommandTableView table, std::vector<Diagnostic>& diagnostics);

// The declaration of a parameter name in a row (a numbered one matches its name followed by 1, 2, ...),
// or null.
const ParameterDeclaration* FindParameter(ParameterList parameters, const std::wstring& name);
