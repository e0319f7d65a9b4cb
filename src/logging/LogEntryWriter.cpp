/*
 * Writes one entry line into the log file. It checks the severity mask, takes the cross-process
 * mutex, and builds the line from the shared logging state. It then appends the line either
 * through the checked-file path or by a plain open-and-append, and echoes it to the debugger when
 * TraceRelease is set. Any failure clears EnabledSeverities, which silences all later entries.
 */
#include "logging/LogEntryWriter.h"

#include "logging/CheckedLogFile.h"
#include "logging/Log.h"
#include "logging/LogColumnText.h"
#include "logging/LogFileWriter.h"
#include "logging/LoggingState.h"

#include <string>

void WriteLogEntry(std::uint32_t severity, std::wstring_view category, std::wstring_view message)
{
    if ((severity & EnabledSeverities) == 0)
        return;
    LoggingState& state = TheLoggingState();
    // After a time-out the mutex is not owned, so the function returns without releasing it and
    // without counting the entry.
    if (!state.mutex.Wait(state.mutexTimeoutMs))
    {
        EnabledSeverities = 0;
        return;
    }
    try
    {
        // The entry number is the counter's value before this entry's increment.
        const LogEntryFields entry{state.entryCounter, severity, category, message};
        const LogLineSources sources{&state.identity, state.getProcessMemoryInfo};
        const std::wstring line = BuildLogLine(state.columns, entry, sources);
        const bool written = state.existingPlainFileOnly ? AppendToCheckedLogFile(state.logFilePath, line,
                                                                                  state.unelevatedToken.Get())
                                                         : WriteLogFile(state.logFilePath, line, OPEN_ALWAYS);
        if (!written)
            EnabledSeverities = 0;
        if (state.traceRelease)
            OutputDebugStringW(line.c_str());
    }
    catch (...)
    {
        EnabledSeverities = 0;
    }
    // The increment happens even after a failed write or an exception, and still inside the mutex;
    // the release that follows is reached on every path past the wait.
    ++state.entryCounter;
    state.mutex.Release();
}
