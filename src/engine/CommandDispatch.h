#pragma once
// The processor's dispatch: one row per command keyword that has a handler. A keyword without a row
// is an unhandled command (logged and marked "success"), a comment, or an empty command.

#include <span>
#include <string>

class ScriptLine;
struct ScriptRun;

// What the processor does once a command's step has run.
struct StepOutcome
{
    enum class Next
    {
        NextLine,     // go on with the next line
        EndRun,       // leave the loop; the end steps run (cancel downloads on 2, save, reboot warning)
        ReturnAtOnce, // return from the run without the end steps and without saving
    };
    Next next = Next::NextLine;
    bool storeLine = true; // serialize the line back into the script lines first
    int returnCode = 0;    // for EndRun and ReturnAtOnce

    static StepOutcome Continue() { return {}; }
    static StepOutcome ContinueWithoutStoring() { return {Next::NextLine, false, 0}; }
    static StepOutcome EndRun(int code, bool storeLine) { return {Next::EndRun, storeLine, code}; }
    static StepOutcome ReturnAtOnce(int code) { return {Next::ReturnAtOnce, false, code}; }
};

// A command's step: calls its handler and tells the processor how to go on. The line's "result" is
// already preset to "failure" for every command that is neither conditional nor `download`.
using CommandStep = StepOutcome (*)(ScriptRun& run, ScriptLine& line);

struct CommandRow
{
    const wchar_t* keyword;
    CommandStep step;
};

// The product's rows (engine/CommandTable.cpp, the one place to add a command).
std::span<const CommandRow> CommandTable();

// The first row of the table whose keyword equals the command exactly, or null.
const CommandRow* FindCommand(std::span<const CommandRow> table, const std::wstring& command);

// True exactly for the commands that open a block closed by `end-if`, whether or not they have a row.
bool IsConditionalCommand(const std::wstring& command);
