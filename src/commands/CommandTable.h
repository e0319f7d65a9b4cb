#pragma once
// The product's commands: one row per keyword, in src/commands/CommandTable.cpp.

#include "engine/CommandDispatch.h"

CommandTableView CommandTable();
