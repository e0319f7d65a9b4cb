#pragma once
// Reading a script as the journal of a run: which lines are done, which failed, where the next run
// starts, and which blocks and sections are open there.

#include "check/Diagnostic.h"
#include "check/ScriptSource.h"
#include "engine/CommandDispatch.h"

#include <string>
#include <vector>

struct JournalReport
{
    std::vector<std::wstring> notes;     // "FILE(LINE,1): note: ..." lines
    std::vector<Diagnostic> failedLines; // one warning per failed line
};

JournalReport ReadJournal(const std::wstring& file, const ScriptSource& source, CommandTableView table);
