/*
 * Starts from the source's encoding problems, adds the per-line checks and then the cross-line
 * flow checks, and sorts by line and column. The stable sort keeps the order in which findings at
 * one position were added.
 */
#include "check/ScriptChecker.h"

#include "check/FlowChecks.h"
#include "check/LineChecks.h"

#include <algorithm>

std::vector<Diagnostic> CheckScript(const ScriptSource& source, CommandTableView table)
{
    std::vector<Diagnostic> diagnostics = source.problems;
    for (const SourceLine& line : source.lines)
        CheckLine(line, table, diagnostics);
    CheckFlow(source.lines, table, diagnostics);
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b)
                     { return a.line != b.line ? a.line < b.line : a.column < b.column; });
    return diagnostics;
}
