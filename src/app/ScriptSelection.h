#pragma once
// Which script a run reads and where its journal goes.

#include "engine/ScriptRun.h"

#include <windows.h>

#include <string>
#include <vector>

class BitsClient;
struct ElevatedCommandLine;
struct SetupEngine;

struct ScriptChoice
{
    ExitCode returnCode = ExitSuccess;
    ScriptPaths paths;
    DWORD parentProcessId = 0;          // the parent of an elevated copy, not counted as a second instance
    bool elevatedBitsSetupOnly = false; // an elevated copy that only enabled downloads: nothing to process
};

// Chooses by the positional arguments: none beyond the program (a script beside the program, else the
// web script), a script path or URL; an elevated copy on a script by its command line as read by
// ParseElevatedCommandLine (elevatedCopy): the parent's journal, and the sequence number and parent ID.
// Web scripts are downloaded with the run's client.
ScriptChoice ChooseScript(SetupEngine& engine, const std::vector<std::wstring>& positional,
                          BitsClient* downloads, const ElevatedCommandLine* elevatedCopy);

// The journal name of an elevated copy: "Spawned" and the sequence number before the extension.
std::wstring SpawnedScriptName(const std::wstring& input, const std::wstring& sequence);
