#pragma once
// The process-wide state of the logging library, set by initialisation and read by every entry.

#include "logging/LogColumns.h"
#include "logging/LogIdentity.h"
#include "logging/LogMutex.h"
#include "logging/MemoryUsage.h"
#include "platform/UniqueHandle.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr DWORD DefaultLogMutexTimeoutMs = 15000;

struct LoggingState
{
    bool initialised = false;
    std::uint32_t entryCounter = 0; // changed only under the log mutex
    std::vector<LogColumn> columns;
    LogIdentity identity;
    std::wstring logFilePath;
    std::wstring logFileName;
    bool traceRelease = false;          // copy every line to the debugger output
    bool existingPlainFileOnly = false; // an elevated copy: every open of the log file is checked
    UniqueHandle unelevatedToken;       // the copy's user without elevation, for those checks
    LogMutex mutex;
    ProcessMemoryInfoLoader psapi;
    GetProcessMemoryInfoFunction getProcessMemoryInfo = nullptr;
    DWORD mutexTimeoutMs = DefaultLogMutexTimeoutMs;
};

LoggingState& TheLoggingState();
