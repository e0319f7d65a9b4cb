// The dispatch table. To add a command, add a row: a plain handler is wrapped by CallContinue (call it,
// store the line, go on) or Conditional (false skips its block); a command with its own treatment of
// the outcome gets a step function of its own (see engine/ProcessorSteps.h).
#include "commands/Alert.h"
#include "commands/SimpleConditionals.h"
#include "engine/CommandDispatch.h"
#include "engine/Keywords.h"
#include "engine/ProcessorSteps.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"

#include <array>
#include <type_traits>

namespace
{
// Calls a handler of any of the shapes (run, line), (engine, line) or (line).
template <auto Handler> decltype(auto) Call(ScriptRun& run, ScriptLine& line)
{
    if constexpr (std::is_invocable_v<decltype(Handler), ScriptRun&, ScriptLine&>)
        return Handler(run, line);
    else if constexpr (std::is_invocable_v<decltype(Handler), SetupEngine&, ScriptLine&>)
        return Handler(run.engine, line);
    else
        return Handler(line);
}

template <auto Handler> StepOutcome CallContinue(ScriptRun& run, ScriptLine& line)
{
    Call<Handler>(run, line);
    return StepOutcome::Continue();
}

// A conditional that returns false has marked its own line "success"; its block is skipped.
template <auto Handler> StepOutcome Conditional(ScriptRun& run, ScriptLine& line)
{
    if (!Call<Handler>(run, line))
        ++run.pendingEndIfCount;
    return StepOutcome::Continue();
}

constexpr std::array<CommandRow, 10> Rows = {{
    {Commands::Abort, &AbortStep},
    {Commands::Alert, &CallContinue<RunCommandAlert>},
    {Commands::CheckIfLtsVersion, &CheckIfLtsVersionStep},
    {Commands::EndIf, &EndIfStep},
    {Commands::IfNotBackground, &Conditional<RunCommandIfNotBackground>},
    {Commands::IfOsIs32Bit, &Conditional<RunCommandIfOsIs32Bit>},
    {Commands::IfOsIs64Bit, &Conditional<RunCommandIfOsIs64Bit>},
    {Commands::IfRegistryCheck, &Conditional<RunCommandIfRegistryCheck>},
    {Commands::Reboot, &RebootStep},
    {Commands::Save, &SaveStep},
}};

constexpr std::array<const wchar_t*, 6> ConditionalCommands = {
    Commands::IfRegistryCheck, Commands::IfNotInstalled, Commands::IfInstalled,
    Commands::IfOsIs32Bit,     Commands::IfOsIs64Bit,    Commands::IfNotBackground,
};
} // namespace

std::span<const CommandRow> CommandTable()
{
    return Rows;
}

const CommandRow* FindCommand(std::span<const CommandRow> table, const std::wstring& command)
{
    for (const CommandRow& row : table)
    {
        if (command == row.keyword)
            return &row;
    }
    return nullptr;
}

bool IsConditionalCommand(const std::wstring& command)
{
    for (const wchar_t* keyword : ConditionalCommands)
    {
        if (command == keyword)
            return true;
    }
    return false;
}
