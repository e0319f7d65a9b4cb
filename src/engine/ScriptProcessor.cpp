// The main loop of a run. For each line, first to last:
//  - a line whose result is "success" or "failure" is done: it is only re-serialized;
//  - otherwise "result" is preset to "failure" (except for conditionals and `download`);
//  - inside a skipped block (pending end-if count above 0) the line is marked "success" and only
//    conditionals and `end-if` change the count;
//  - else the command's row of the dispatch table runs; a keyword without a row is a comment, an
//    unhandled command (both "success") or an empty command (stays "failure");
//  - the line is serialized back into the script lines (and the file saved after `save`).
// A step may end the run; the end steps then cancel background downloads on "fail", save the journal
// and warn about a reboot flag that no `reboot` line handled. An error that escapes a step is not
// caught for good: the journal of the lines finished so far is saved (the failing line keeps its old
// text, so a later run tries it again) and the error goes on to the process entry.
// The conditional lines of entered blocks are tracked by ScriptRun, so that each `end-if` closes the
// nearest one without walking back over the script: every line costs the same wherever it stands.
#include "engine/ScriptProcessor.h"

#include "engine/Keywords.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

namespace
{
constexpr char Category[] = "Run";

bool IsDone(const std::wstring& result)
{
    return result == Words::Success || result == Words::Failure;
}

StepOutcome SkipInsideBlock(ScriptRun& run, ScriptLine& line, const CommandRow* row)
{
    line.Set(Params::Result, Words::Success);
    const CommandKind kind = row ? row->kind : CommandKind::Plain;
    if (kind == CommandKind::EndsBlock)
    {
        --run.pendingEndIfCount;
        LOG_INFO(Category, L"Pending end-if count decrementing to %d", run.pendingEndIfCount);
    }
    else if (kind == CommandKind::Conditional)
    {
        ++run.pendingEndIfCount;
        LOG_INFO(Category, L"Skipping conditional statement, incrementing end-if count to %d",
                 run.pendingEndIfCount);
    }
    else
    {
        LOG_INFO(Category, L"Skipping (Pending end-if count: %d)", run.pendingEndIfCount);
    }
    return StepOutcome::Continue();
}

StepOutcome UnhandledCommand(ScriptLine& line, const std::wstring& command, const std::wstring& text)
{
    if (command.empty())
        return StepOutcome::Continue(); // a line of named fields only keeps "failure"
    if (command.front() != Commands::CommentMark)
        LOG_WARNING(Category, L"Unhandled command: '%s'.", text.c_str());
    line.Set(Params::Result, Words::Success);
    return StepOutcome::Continue();
}

StepOutcome ProcessLine(ScriptRun& run, ScriptLine& line, const CommandRow* row, const std::wstring& command,
                        const std::wstring& text)
{
    const std::wstring& result = line.Get(Params::Result);
    if (IsDone(result))
    {
        LOG_INFO(Category, L"Line already processed with result '%s', skipping.", result.c_str());
        return StepOutcome::Continue();
    }
    if (row == nullptr || row->kind == CommandKind::Plain || row->kind == CommandKind::EndsBlock)
        line.Set(Params::Result, Words::Failure);
    if (run.pendingEndIfCount > 0)
        return SkipInsideBlock(run, line, row);
    if (row != nullptr && row->delegable && run.engine.elevation.required && run.seams.delegatedStep)
        return run.seams.delegatedStep(run, line);
    if (row != nullptr)
        return row->step(run, line);
    return UnhandledCommand(line, command, text);
}

struct LoopEnd
{
    ExitCode returnCode;
    bool atOnce; // no end steps
};

LoopEnd ProcessLines(ScriptRun& run)
{
    SetupEngine& engine = run.engine;
    for (run.StartAtFirstLine(); run.CurrentLine() < run.LineCount(); run.MoveToNextLine())
    {
        const int index = run.CurrentLine();
        run.saveRequested = false;
        ScriptLine line(engine.scriptLines[static_cast<size_t>(index)]);
        LOG_INFO(Category, L"Processing line %d: %s", index + 1,
                 engine.scriptLines[static_cast<size_t>(index)].c_str());
        // One lookup per line: the row goes on to the step and to the store.
        const CommandRow* row = run.commands.Find(line.Command());

        const StepOutcome outcome =
            ProcessLine(run, line, row, line.Command(), engine.scriptLines[static_cast<size_t>(index)]);
        if (outcome.next == StepOutcome::Next::ReturnAtOnce)
            return {outcome.returnCode, true};
        if (outcome.storeLine)
        {
            run.StoreLine(index, line, row);
            if (run.saveRequested)
            {
                line.Set(Params::Result, Words::Success);
                run.StoreLine(index, line, row);
                SaveCommands(engine, run.paths.output);
            }
        }
        if (outcome.next == StepOutcome::Next::EndRun)
            return {outcome.returnCode, false};
    }
    return {ExitCodeFromFlags(engine), false};
}

// The journal of the lines finished so far, written before an error leaves the run.
void SaveAfterError(ScriptRun& run) noexcept
{
    try
    {
        SaveCommands(run.engine, run.paths.output);
    }
    catch (...)
    {
        // The error being propagated matters more; this one was logged when it was raised.
    }
}
} // namespace

ExitCode ProcessScript(SetupEngine& engine, ScriptPaths& paths, const ProcessorSeams& seams)
{
    ScriptRun run(engine, paths, seams);
    LoopEnd end{};
    try
    {
        end = ProcessLines(run);
        if (end.atOnce)
            return end.returnCode;
        if (end.returnCode == ExitFail)
        {
            LOG_INFO(Category, L"Return code 'fail', canceling BITS download jobs.");
            seams.cancelDownloadJobs();
        }
    }
    catch (...)
    {
        SaveAfterError(run);
        throw;
    }

    SaveCommands(engine, paths.output);
    if (engine.outcome.reboot != RebootNone && !engine.outcome.restartAtExit && !engine.process.elevatedCopy)
        LOG_WARNING(Category, L"The reboot flag is set yet the '%s' command was never executed.",
                    Commands::Reboot);
    return end.returnCode;
}
