#pragma once
// The logging library: configuration from HKCU\Software\Pavex4\Logging, the log file and its mutex.

#include <windows.h>

#include <cstdint>
#include <string>

// module: the instance whose configuration is used; logSubfolder: "\...\" appended to the temporary
// or local application data folder, null for "\Quorvance\Logs\Pavex\". True once a decision was
// reached (logging on or configured off); false when logging could not be set up, or on a second call.
bool InitializeLogging(HMODULE module, bool enableByDefault, bool useTempFolderByDefault,
                       const wchar_t* logSubfolder);
// Logging off for the rest of the process; closes the log mutex.
void ShutdownLogging();

// Full path (lower case) and file name of the log file; empty while logging was never set up.
const std::wstring& LogFilePath();
const std::wstring& LogFileName();

// The same word as EnabledSeverities: 0 while logging is off.
std::uint32_t EnabledLogSeverities();
