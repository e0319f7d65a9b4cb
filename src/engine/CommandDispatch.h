#pragma once
// The processor's dispatch: one row per command keyword that has a handler. The rows come from the
// caller (the command table lives with the commands); the engine knows only what a row tells it. A
// keyword without a row is an unhandled command (logged and marked "success"), a comment, or an empty
// command.

#include "engine/ExitCodes.h"
#include "engine/ParameterDeclaration.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    bool storeLine = true;             // serialize the line back into the script lines first
    ExitCode returnCode = ExitSuccess; // for EndRun and ReturnAtOnce

    static StepOutcome Continue() { return {}; }
    static StepOutcome ContinueWithoutStoring() { return {Next::NextLine, false, ExitSuccess}; }
    static StepOutcome EndRun(ExitCode code, bool storeLine) { return {Next::EndRun, storeLine, code}; }
    static StepOutcome ReturnAtOnce(ExitCode code) { return {Next::ReturnAtOnce, false, code}; }
};

// A command's step: calls its handler and tells the processor how to go on. The line's "result" is
// already preset to "failure" unless the row's kind says otherwise.
using CommandStep = StepOutcome (*)(ScriptRun& run, ScriptLine& line);

// How the processor treats a command around its step.
enum class CommandKind
{
    Plain,       // "result" preset to "failure" before the step
    Conditional, // opens a block that `end-if` closes; no preset (the step decides)
    EndsBlock,   // closes the nearest open block; inside a skipped block it ends one level of skipping
    KeepsResult, // no preset: a line that leaves no result runs again on the next pass
};

struct CommandRow
{
    const wchar_t* keyword;
    CommandStep step;
    CommandKind kind = CommandKind::Plain;
    // Handed to the elevated copy while a section needs elevation (ProcessorSeams::delegatedStep).
    bool delegable = false;
    // Its parameters besides "result" (commands/CommandParameters.h).
    ParameterList parameters = {};
};

using CommandTableView = std::span<const CommandRow>;

// The first row of the table whose keyword equals the command exactly, or null.
const CommandRow* FindCommand(CommandTableView table, const std::wstring& command);

// True exactly for the commands of the table that open a block closed by `end-if`.
bool IsConditionalCommand(CommandTableView table, const std::wstring& command);

// The rows of a table ordered by keyword, built once per run: finding a line's row is a binary search
// instead of a walk over every keyword. It finds the same row as FindCommand.
class CommandIndex
{
  public:
    explicit CommandIndex(CommandTableView table);

    const CommandRow* Find(std::wstring_view command) const;

  private:
    struct Entry
    {
        std::wstring_view keyword;
        const CommandRow* row;
    };
    std::vector<Entry> m_entries; // ascending by keyword; equal keywords in table order
};
