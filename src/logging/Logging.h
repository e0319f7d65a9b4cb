#pragma once
// The logging library: configuration from HKCU\Software\Pavex4\Logging, the log file and its mutex.

#include <windows.h>

#include <cstdint>
#include <string>

// How far the process may follow the user's configuration of its log file. An elevated copy writes
// as administrator to a place any of the user's processes can change: it only appends to an existing
// plain file at exactly the configured path (CheckedLogFile.h), and logs nothing when there is none.
enum class LogFileTrust
{
    AsConfigured,
    ExistingPlainFileOnly,
};

// module: the instance whose configuration is used; logSubfolder: "\...\" appended to the temporary
// or local application data folder, null for "\Quorvance\Logs\Pavex\". True once a decision was
// reached (logging on or configured off); false when logging could not be set up, or on a second call.
bool InitializeLogging(HMODULE module, bool enableByDefault, bool useTempFolderByDefault,
                       const wchar_t* logSubfolder, LogFileTrust trust = LogFileTrust::AsConfigured);
// Logging off for the rest of the process; closes the log mutex.
void ShutdownLogging();

// Full path (lower case) and file name of the log file; empty while logging was never set up.
const std::wstring& LogFilePath();
const std::wstring& LogFileName();

// The same word as EnabledSeverities: 0 while logging is off.
std::uint32_t EnabledLogSeverities();
