#pragma once
// The checks across lines: blocks and elevated sections, administrator rights, variables set before
// their use, and lines that can never run.

#include "check/Diagnostic.h"
#include "check/ScriptSource.h"
#include "engine/CommandDispatch.h"

#include <span>
#include <vector>

// The commands that need administrator rights: outside an elevated section they warn. Each is handed
// to the elevated copy inside a section (its row is delegable).
std::span<const wchar_t* const> AdministratorCommands();

void CheckFlow(const std::vector<SourceLine>& lines, CommandTableView table,
               std::vector<Diagnostic>& diagnostics);
