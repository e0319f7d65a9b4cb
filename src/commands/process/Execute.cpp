/*
 * Runs the program of an `execute` line. BuildProgramCommand gives the program and its command
 * line. The program file must exist and fit the line's `if-elevated`, and when a SHA-256 digest is
 * pinned the file is held open and checked before the start. The program is then started by
 * CreateProcessW, or through ExecuteElevated when `elevate` is yes, and its window can be raised.
 * When any exit code rule or `wait` is set, the command blocks until the program ends, and the
 * exit code picks a reboot or an abort. The line fails when the engine is flagged to abort or
 * nothing was started.
 */
#include "commands/process/Execute.h"

#include "commands/PayloadDigest.h"
#include "commands/elevation/ExecuteElevated.h"
#include "commands/process/HeldProgram.h"
#include "commands/process/WindowSearch.h"
#include "engine/CommandLineBuilder.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "platform/FileExistence.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

#include <cwchar>
#include <optional>

namespace
{
constexpr char Category[] = "RunCommandExecute";
// The process ID kept by a start through the shell, which gives no ID back.
constexpr DWORD NoProcessId = static_cast<DWORD>(-1);

// Owns both handles of a started process; after an elevated start only process is set.
struct StartedProcess
{
    UniqueHandle process;
    UniqueHandle thread;
    DWORD processId = NoProcessId;
};

std::wstring Unquoted(const std::wstring& path)
{
    // Only the leading quote is checked, and the last character is dropped along with it, so "C:\a
    // b\x.exe" in quotes becomes C:\a b\x.exe.
    if (path.size() >= 2 && path.front() == L'"')
        return path.substr(1, path.size() - 2);
    return path;
}

// Parsed as decimal, so text that is not a number gives 0 and then matches exit code 0. An absent
// parameter gives nothing, which turns that rule off.
std::optional<DWORD> ExitCodeParameter(const ScriptLine& line, const wchar_t* name)
{
    if (!line.Has(name))
        return std::nullopt;
    return static_cast<DWORD>(std::wcstoul(line.Get(name).c_str(), nullptr, 10));
}

// The script is aborted with the line's message.
void FlagForAbort(SetupEngine& engine, const ScriptLine& line)
{
    // Title and message each come from LookupMessage with the id parameter and the plain text. No
    // box is shown for an empty message, but the abort is flagged either way.
    const std::wstring message = LookupMessage(line.Get(Params::MessageIdMessage), line.Get(Params::Message));
    if (!message.empty())
        PavexMessageBox(LookupMessage(line.Get(Params::MessageIdTitle), line.Get(Params::Title)), message,
                        line.Get(Params::Icon), BoxStyleDefault);
    engine.outcome.abort = true;
}

void ReportMissingProgram(SetupEngine& engine, const ScriptLine& line, const std::wstring& program)
{
    LOG_ERROR(Category, L"'%s' does not exist, flagging for abort.", program.c_str());
    FlagForAbort(engine, line);
}

// A pinned program is held from its check until its process exists; empty after an Error when it does
// not have the pinned digest or cannot be read.
std::optional<HeldProgram> HoldPinnedProgram(const PayloadDigest& digest, const std::wstring& programFile)
{
    // HoldProgramFile logs its own failure. The digest is checked through the held handle, so the
    // bytes read belong to the file that stays held.
    std::optional<HeldProgram> held = HoldProgramFile(programFile, Category);
    if (held && !FileMatchesDigest(digest, held->file.Get(), held->path, Category))
        held.reset();
    return held;
}

// True when the line asks for a process of the other kind than this one.
bool ElevationDoesNotFit(const SetupEngine& engine, const ScriptLine& line)
{
    // Without the parameter any process fits; any value other than yes counts as no.
    if (!line.Has(Params::IfElevated))
        return false;
    if (line.IsYes(Params::IfElevated) && !engine.process.elevated)
    {
        LOG_WARNING(Category, L"'if-elevated' paramter is 'yes', process is not elevated, skipping.");
        return true;
    }
    if (!line.IsYes(Params::IfElevated) && engine.process.elevated)
    {
        LOG_WARNING(Category, L"'if-elevated' paramter is 'no', process is elevated, skipping.");
        return true;
    }
    return false;
}

// Without an application name CreateProcessW finds the program from the command line's first token; a
// held program is named exactly.
std::optional<StartedProcess> CreateProgramProcess(const std::wstring& commandLine,
                                                   const std::wstring& applicationName)
{
    LOG_INFO(Category, L"Launching with CreateProcess '%s'.", commandLine.c_str());
    // CreateProcessW may write into its command line buffer, so it gets a copy of the const text.
    std::wstring writable = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created{};
    // Handles are not inherited, and the child gets default startup info plus this process's
    // environment and current folder.
    if (!CreateProcessW(applicationName.empty() ? nullptr : applicationName.c_str(), writable.data(), nullptr,
                        nullptr, FALSE, 0, nullptr, nullptr, &startup, &created))
    {
        if (IsLogEnabled(SeverityError))
        {
            // Read before formatting can change it, and only when an Error would be logged.
            const DWORD error = GetLastError();
            LOG_ERROR(Category, L"Failed to create the process. CreateProcess set last error 0x%X, '%s'.",
                      error, FormatSystemMessage(error, nullptr, 0).c_str());
        }
        return std::nullopt;
    }
    StartedProcess started;
    started.process.Reset(created.hProcess);
    started.thread.Reset(created.hThread);
    started.processId = created.dwProcessId;
    return started;
}

std::optional<StartedProcess> StartProgram(const ScriptLine& line, const ProgramCommand& command,
                                           const std::wstring& programFile, const HeldProgram* held)
{
    // Not elevated: the held path, when there is one, names the exact file, while the command line
    // still carries the arguments.
    if (!line.IsYes(Params::Elevate))
        return CreateProgramProcess(command.commandLine, held ? held->path : std::wstring());
    // The shell gives no process ID back: the window search cannot match.
    StartedProcess started;
    // Elevated: the shell gets the held path (or the plain file) and the arguments on their own.
    started.process = ExecuteElevated(held ? held->path : programFile, command.arguments);
    if (!started.process)
        return std::nullopt;
    return started;
}

DWORD WaitForExitCode(const StartedProcess& started)
{
    // Blocks with no time limit, so a program that never ends stalls the command here.
    CHECK_LAST_ERROR(WaitForSingleObject(started.process.Get(), INFINITE) != WAIT_FAILED);
    DWORD exitCode = 0;
    CHECK_LAST_ERROR(GetExitCodeProcess(started.process.Get(), &exitCode) != FALSE);
    // Logged as a signed number, so 0xC0000005 shows as -1073741819.
    LOG_INFO(Category, L"Process returned exit code %d.", static_cast<int>(exitCode));
    return exitCode;
}

// The reboot rules first; the abort rule only when no reboot code matched.
void ApplyExitCodeRules(SetupEngine& engine, const ScriptLine& line, DWORD exitCode)
{
    // Only one reboot rule is read: with reboot-now present, reboot-on-exit-code is ignored. For
    // example, with reboot-now 3010, reboot 1641 and exit code 1641, no reboot is raised and the
    // abort rule is checked next.
    const std::optional<DWORD> rebootNow = ExitCodeParameter(line, Params::RebootNowOnExitCode);
    const std::optional<DWORD> reboot =
        rebootNow ? std::nullopt : ExitCodeParameter(line, Params::RebootOnExitCode);
    if ((rebootNow && *rebootNow == exitCode) || (reboot && *reboot == exitCode))
    {
        LOG_INFO(Category, L"Reboot required, flagging for reboot %s.",
                 rebootNow ? L"as soon as possible" : L"when convenient");
        RaiseRebootFlag(engine, rebootNow ? RebootNow : RebootWhenConvenient);
        return;
    }
    const std::optional<DWORD> required = ExitCodeParameter(line, Params::AbortOnExitCodeNot);
    // With no abort rule, or with the required code, there is nothing to do.
    if (!required || *required == exitCode)
        return;
    LOG_WARNING(Category, L"Exit code must be %d to succeed. Flagging for abort.",
                static_cast<int>(*required));
    // Unlike FlagForAbort, the title and message are used as written, without LookupMessage.
    const std::wstring& message = line.Get(Params::Message);
    if (!message.empty())
        PavexMessageBox(line.Get(Params::Title), message, line.Get(Params::Icon), BoxStyleDefault);
    engine.outcome.abort = true;
}

bool MustWait(const ScriptLine& line)
{
    // Any exit code rule needs the exit code, so it implies waiting even without wait=yes.
    return line.Has(Params::RebootOnExitCode) || line.Has(Params::RebootNowOnExitCode) ||
           line.Has(Params::AbortOnExitCodeNot) || line.IsYes(Params::Wait);
}
} // namespace

bool RunCommandExecute(SetupEngine& engine, ScriptLine& line)
{
    const ProgramCommand command = BuildProgramCommand(engine, line, line.IsYes(Params::ForceNoQuotes));
    bool started = false;
    // An unknown special folder skips everything and leaves started false, so the line fails and
    // the step ends the run.
    if (!command.unknownFolder)
    {
        const std::wstring programFile = Unquoted(command.program);
        // A missing file returns true. With if-exists=yes it is only logged; otherwise it is
        // flagged for abort. The line's result is not set here in either case.
        if (!IsExistingFile(programFile))
        {
            if (line.IsYes(Params::IfExists))
                LOG_INFO(Category, L"'%s' does not exist, '%s' flag set to '%s', skipping execution.",
                         programFile.c_str(), Params::IfExists, Words::Yes);
            else
                ReportMissingProgram(engine, line, programFile);
            return true;
        }
        if (ElevationDoesNotFit(engine, line))
            return true;

        std::optional<HeldProgram> held;
        // Only a pinned digest holds the file; a file that fails the check aborts before anything
        // is started.
        if (const PayloadDigest digest = ReadPayloadDigest(line, Params::Sha256); digest.IsPinned())
        {
            held = HoldPinnedProgram(digest, programFile);
            if (!held)
            {
                FlagForAbort(engine, line);
                return true;
            }
        }
        const std::optional<StartedProcess> process =
            StartProgram(line, command, programFile, held ? &*held : nullptr);
        held.reset(); // the process exists (or never will): the program may change from here on
        started = process.has_value();
        // After an elevated start processId is NoProcessId, so the window search matches nothing.
        if (started && line.IsYes(Params::SetZOrderTop))
            BringProcessWindowToTop(process->processId);
        if (started && MustWait(line))
            ApplyExitCodeRules(engine, line, WaitForExitCode(*process));
    }
    // An abort flagged by the exit code rules makes the line fail even though the program ran;
    // started stays true, so the step continues.
    line.Set(Params::Result, engine.outcome.abort || !started ? Words::Failure : Words::Success);
    return started;
}

StepOutcome ExecuteStep(ScriptRun& run, ScriptLine& line)
{
    // Only a program that was not started ends the run here; an abort flag from the exit code
    // rules does not.
    if (!RunCommandExecute(run.engine, line))
        return StepOutcome::EndRun(ExitFail, false);
    return StepOutcome::Continue();
}
