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

struct SetupEngine
{
    bool elevationRequired = false;
    int spawnCounter = 1;
    bool isVista = false;
    bool processElevated = false;
    bool elevatedInstance = false;
    RebootFlag rebootFlag = RebootNone; // only rises: see RaiseRebootFlag
    bool abortFlag = false;
    bool quiet = false;
    bool background = false;
    bool backgroundRetry = false;
    LanguageTransforms transforms;
    std::vector<std::wstring> scriptLines;
    int currentLineIndex = 0;
    std::wstring loggingFolder;
    std::wstring workingFolder; // ends with a backslash
    std::wstring moduleName;
    std::wstring installDirectory;
    std::wstring installedVersion = L"0.0.0.0000";
    std::wstring rootUri;
    std::wstring setupDirectory; // ends with a backslash
    std::wstring msiDirectory;   // ends with a backslash
    std::wstring elevationTitle;
    std::wstring elevationMessage;
    std::map<std::wstring, std::wstring> specialFolders; // names include their percent signs
    int lastElevatedExitCode = -1;                       // exit code of the last elevated copy, -1 if none
    // An elevated copy's: the SHA-256 of the journal as its parent saved it, from the command line. The
    // copy loads no script whose bytes differ, and none without it.
    std::optional<Sha256Digest> parentJournalDigest;

    // Set by the `reboot` step outside elevated copies: the process offers or performs a restart.
    bool rebootAtExit = false;
};

// Raises the reboot flag to `level`; never lowers it, so a pending "reboot now" stays one.
inline void RaiseRebootFlag(SetupEngine& engine, RebootFlag level)
{
    if (level > engine.rebootFlag)
        engine.rebootFlag = level;
}

// Exit code of a finished run: abort gives fail, else the reboot flag decides.
inline ExitCode ExitCodeFromFlags(const SetupEngine& engine)
{
    if (engine.abortFlag)
        return ExitFail;
    if (engine.rebootFlag == RebootNow)
        return ExitRebootNow;
    if (engine.rebootFlag == RebootWhenConvenient)
        return ExitReboot;
    return ExitSuccess;
}
