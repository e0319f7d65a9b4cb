#pragma once
// Checks a script file against the command table: every finding, in line order.

#include "check/Diagnostic.h"
#include "check/ScriptSource.h"
#include "engine/CommandDispatch.h"

#include <vector>

std::vector<Diagnostic> CheckScript(const ScriptSource& source, CommandTableView table);
