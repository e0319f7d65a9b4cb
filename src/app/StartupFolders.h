#pragma once
// Engine folders set at the start of a run.

struct SetupEngine;

// Working folder (the program's folder, ending in a backslash) and module name (its file name).
void SetWorkingFolderAndModuleName(SetupEngine& engine);
// Where installer logs go: the log file's folder when logging is on, else a folder in local app data.
void SetLoggingPath(SetupEngine& engine);
