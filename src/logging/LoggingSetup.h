#pragma once
// Initialisation against any registry key, and a reset of the process-wide state: for tests and
// benchmarks, which must not touch the real configuration.

#include "logging/Logging.h"

#include <windows.h>

#include <string>

inline constexpr const wchar_t* LoggingBaseKeyPath = L"Software\\Pavex4\\Logging";

// InitializeLogging with HKEY_CURRENT_USER\<baseKeyPath> as the base key.
bool InitializeLoggingFromKey(const std::wstring& baseKeyPath, HMODULE module, bool enableByDefault,
                              bool useTempFolderByDefault, const wchar_t* logSubfolder,
                              LogFileTrust trust = LogFileTrust::AsConfigured);

// Back to the state before initialisation: logging off, mutex closed, counter 0.
void ResetLoggingForTests();

// How long an entry waits for the log mutex before logging turns off.
void SetLogMutexTimeoutForTests(DWORD timeoutMs);

// Entries that got the log mutex so far.
std::uint32_t LogEntryCount();
