#pragma once
// docs/script-reference.md, made from the command table, the checker's notes and its diagnostic codes.

#include "engine/CommandDispatch.h"

#include <string>

std::wstring ScriptReferenceText(CommandTableView table);
