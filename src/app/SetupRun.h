#pragma once
// The run: prepares the engine, chooses the script and its journal, and processes it.

#include "engine/ScriptRun.h"

struct SetupEngine;

// Returns the run's code. `productKeyPresent` says whether the user has run setup before
// (no language question then).
ExitCode RunSetup(SetupEngine& engine, const wchar_t* commandLine, bool productKeyPresent,
                  const ProcessorSeams& seams);
// The same with the product's command table and services.
ExitCode RunSetup(SetupEngine& engine, const wchar_t* commandLine, bool productKeyPresent);
