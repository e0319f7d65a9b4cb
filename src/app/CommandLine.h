#pragma once
// The process command line: positional arguments and the switches elevated, scripturl, quiet, background.

#include "engine/SetupEngine.h"

#include <functional>
#include <string>
#include <vector>

// Splits the command line into the positional arguments (0 the program, 1 the script or URL, 2 and 3
// the spawn sequence number and parent process id of an elevated copy) and sets the engine's switch
// flags. False only when scripturl was given: its information box has been shown and the run ends.
bool ParseCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& positional, SetupEngine& engine);

// True when the command line holds the switch elevated: the process is an elevated copy. Read before
// logging starts, with the same splitting as ParseCommandLine.
bool HasElevatedSwitch(const wchar_t* commandLine);

// The same with the action of scripturl given.
bool ParseCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& positional, SetupEngine& engine,
                      const std::function<void()>& showScriptInformation);
