#pragma once
// Steps for handlers that need no treatment of their own: the table names the handler itself, wrapped
// in one of these. A command with its own treatment of the outcome has a step in its file.

#include "engine/CommandDispatch.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"

#include <type_traits>

namespace steps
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

// Runs the handler, stores the line and goes on.
template <auto Handler> StepOutcome Continue(ScriptRun& run, ScriptLine& line)
{
    Call<Handler>(run, line);
    return StepOutcome::Continue();
}

// A conditional handler that returns false has marked its own line "success"; its block is skipped.
template <auto Handler> StepOutcome Conditional(ScriptRun& run, ScriptLine& line)
{
    if (!Call<Handler>(run, line))
        ++run.pendingEndIfCount;
    return StepOutcome::Continue();
}
} // namespace steps
