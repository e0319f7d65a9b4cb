#pragma once
// The per-executable parts of the logging configuration: severities, columns and the
// place of the log file.

#include "logging/LogColumns.h"
#include "logging/LogIdentity.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const wchar_t* DefaultLogSubfolder = L"\\Quorvance\\Logs\\Pavex\\";

// The four severity switches over Error | Warning | Info; a missing switch is written back with its
// default, as are TraceDebug and TraceRelease.
struct LogSwitches
{
    std::uint32_t severities = 0;
    bool traceRelease = false;
};
LogSwitches ReadLogSwitches(HKEY processKey);

// The Columns subkey's values "1" to "20"; the default list when the key does not exist.
std::vector<LogColumn> ReadLogColumns(HKEY processKey);

struct LogFileLocation
{
    std::wstring path;
    std::wstring name;
};

// LogFilePath, else beside the executable (LogFileNearExe), else under the temporary or local
// application data folder followed by logSubfolder (created, one level, when createFolder is set).
LogFileLocation ResolveLogFileLocation(HKEY processKey, const LogIdentity& identity, bool useTempFolder,
                                       const wchar_t* logSubfolder, bool createFolder);
