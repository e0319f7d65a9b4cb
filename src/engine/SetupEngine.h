#pragma once
// The setup engine: the one object per process that holds the script lines and the run state.
// Operations on it live in the modules of the engine, the commands and the app.

#include "engine/ExitCodes.h"
#include "engine/LanguageTransforms.h"
#include "platform/Sha256.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// How this process was started and what it may do.
struct ProcessSwitches
{
    bool quiet = false;
    bool background = false;
    bool backgroundRetry = false;
    bool elevatedCopy = false; // started by a parent as its elevated copy
    bool elevated = false;     // the token holds administrator rights
    // An elevated copy's: the SHA-256 of the journal as its parent saved it, from the command line. The
    // copy loads no script whose bytes differ, and none without it.
    std::optional<Sha256Digest> parentJournalDigest;
};

// The folders of the run.
struct RunFolders
{
    std::wstring working; // the program's folder; ends with a backslash
    std::wstring programName;
    std::wstring logging;
    std::wstring setup;      // ends with a backslash
    std::wstring installers; // ends with a backslash
};

// Values that lines set for later lines.
struct ScriptVariables
{
    std::wstring installDirectory;
    std::wstring installedVersion = L"0.0.0.0000";
    std::wstring rootUri;
    std::map<std::wstring, std::wstring> specialFolders; // names include their percent signs
};

// The elevated sections of the run.
struct ElevationState
{
    bool required = false;     // inside a section: delegable lines go to the elevated copy
    int nextCopy = 1;          // sequence number of the next elevated copy
    int lastCopyExitCode = -1; // exit code of the last elevated copy, -1 if none
    std::wstring failureTitle; // the box shown when the copy cannot be started
    std::wstring failureMessage;
};

// The flags that decide the exit code and what happens at exit.
struct RunOutcome
{
    RebootFlag reboot = RebootNone; // only rises: see RaiseRebootFlag
    bool abort = false;
    // Set by the `reboot` step outside elevated copies: the process offers or performs a restart.
    bool restartAtExit = false;
};

struct SetupEngine
{
    ProcessSwitches process;
    RunFolders folders;
    ScriptVariables variables;
    ElevationState elevation;
    RunOutcome outcome;
    LanguageTransforms transforms;
    std::vector<std::wstring> scriptLines; // the journal; a run reaches it through its ScriptRun
};

// Raises the reboot flag to `level`; never lowers it, so a pending "reboot now" stays one.
inline void RaiseRebootFlag(SetupEngine& engine, RebootFlag level)
{
    if (level > engine.outcome.reboot)
        engine.outcome.reboot = level;
}

// Exit code of a finished run: abort gives fail, else the reboot flag decides.
inline ExitCode ExitCodeFromFlags(const SetupEngine& engine)
{
    if (engine.outcome.abort)
        return ExitFail;
    if (engine.outcome.reboot == RebootNow)
        return ExitRebootNow;
    if (engine.outcome.reboot == RebootWhenConvenient)
        return ExitReboot;
    return ExitSuccess;
}
