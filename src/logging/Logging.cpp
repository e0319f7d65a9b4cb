/*
 * Starts and stops logging for the process. InitializeLoggingFromKey checks the base key's Enabled
 * value, reads the identity, opens or creates the per-executable key, reads switches, columns and
 * file location, and fills the single LoggingState. It then creates the named mutex, and only the
 * process that created it writes the header. EnabledSeverities is set last, so entries start only
 * once the state is complete. Returning early without setting initialised allows a later retry,
 * while an explicit disable marks logging initialised and off.
 */
#include "logging/Logging.h"
#include "logging/AlwaysAppend.h"
#include "logging/CheckedLogFile.h"
#include "logging/Log.h"
#include "logging/LogColumnText.h"
#include "logging/LogConfiguration.h"
#include "logging/LogFileWriter.h"
#include "logging/LogRegistry.h"
#include "logging/LoggingSetup.h"
#include "logging/LoggingState.h"
#include "platform/UnelevatedAccess.h"

#include <algorithm>

namespace
{
bool HasAlwaysAppend(HKEY key)
{
    return ReadLogSwitch(key, AlwaysAppendValueName, false);
}

std::wstring BuildHeader(const std::vector<LogColumn>& columns, bool fullHeader, bool columnNames)
{
    // A full header is a blank line, a "Logging started:" UTC time and another blank line,
    // followed by the names line. With both switches off, the header is empty, and CREATE_ALWAYS
    // still empties the file.
    std::wstring header;
    if (fullHeader)
    {
        SYSTEMTIME now{};
        GetSystemTime(&now);
        header += L"\r\nLogging started: " + FormatLogDateTime(now) + L"\r\n\r\n";
    }
    if (columnNames)
        header += BuildColumnNamesLine(columns);
    return header;
}

// The process key, created with Enabled = 1 when the base key exists (logging was asked for).
UniqueRegKey OpenProcessKey(const std::wstring& processKeyPath, bool baseKeyExists)
{
    // Read-write access is tried first so that missing switch defaults can be written back;
    // read-only is the fallback.
    UniqueRegKey processKey = OpenLogKey(HKEY_CURRENT_USER, processKeyPath, KEY_READ | KEY_WRITE);
    if (!processKey)
        processKey = OpenLogKey(HKEY_CURRENT_USER, processKeyPath, KEY_READ);
    // Without a base key the process key is never created and may come back empty.
    if (!baseKeyExists)
        return processKey;
    if (!processKey)
    {
        processKey = CreateLogKey(HKEY_CURRENT_USER, processKeyPath);
        if (processKey)
            WriteLogSwitch(processKey.Get(), L"Enabled", true);
    }
    else if (!ReadRegistryDword(processKey.Get(), L"Enabled"))
    {
        // Enabled is written only when missing, so an existing 0 set by the user stays in force.
        WriteLogSwitch(processKey.Get(), L"Enabled", true);
    }
    return processKey;
}

bool MarkInitialisedOff(LoggingState& state)
{
    // Off is a successful outcome: true is returned, and initialised stops later calls.
    state.initialised = true;
    return true;
}
} // namespace

bool InitializeLoggingFromKey(const std::wstring& baseKeyPath, HMODULE module, bool enableByDefault,
                              bool useTempFolderByDefault, const wchar_t* logSubfolder, LogFileTrust trust)
{
    LoggingState& state = TheLoggingState();
    // A second call after initialisation, whether on or off, returns false at once.
    if (state.initialised)
        return false;

    const UniqueRegKey baseKey = OpenLogKey(HKEY_CURRENT_USER, baseKeyPath, KEY_READ);
    const std::optional<DWORD> baseEnabled = ReadRegistryDword(baseKey.Get(), L"Enabled");
    // If base Enabled is present, 0 turns logging off and any other value goes on. If it is
    // absent, enableByDefault decides.
    if (baseEnabled ? *baseEnabled == 0 : !enableByDefault)
        return MarkInitialisedOff(state);
    // An explicit non-zero base Enabled overrides the temporary-folder default and moves the log
    // under local application data.
    const bool useTempFolder = useTempFolderByDefault && !(baseEnabled && *baseEnabled != 0);

    std::optional<LogIdentity> identity = ReadLogIdentity(module);
    if (!identity)
        return false;

    const std::wstring processKeyPath = baseKeyPath + L"\\" + identity->processName;
    const UniqueRegKey processKey = OpenProcessKey(processKeyPath, static_cast<bool>(baseKey));
    // This comparison is true only when Enabled is present and zero; a missing value continues.
    if (ReadRegistryDword(processKey.Get(), L"Enabled") == DWORD{0})
        return MarkInitialisedOff(state);

    const LogSwitches switches = ReadLogSwitches(processKey.Get());
    std::vector<LogColumn> columns = ReadLogColumns(processKey.Get());
    GetProcessMemoryInfoFunction getProcessMemoryInfo = nullptr;
    // The memory function is loaded only when the MemUsage column is configured.
    if (std::find(columns.begin(), columns.end(), LogColumn::MemUsage) != columns.end())
        getProcessMemoryInfo = state.psapi.Load();
    const bool existingPlainFileOnly = trust == LogFileTrust::ExistingPlainFileOnly;
    LogFileLocation location = ResolveLogFileLocation(processKey.Get(), *identity, useTempFolder,
                                                      logSubfolder, !existingPlainFileOnly);
    // The copy cannot say why it does not log: the log is what it would say it through.
    UniqueHandle unelevatedToken = existingPlainFileOnly ? OpenUnelevatedToken() : UniqueHandle{};
    // In checked mode the file must already pass IsCheckedLogFile; otherwise logging stays off and
    // the folder is not created.
    if (existingPlainFileOnly && !IsCheckedLogFile(location.path, unelevatedToken.Get()))
        return false;

    // A restart sets AlwaysAppend in the base key, so that the run resumed after it keeps its log.
    const bool alwaysAppend = HasAlwaysAppend(processKey.Get()) || HasAlwaysAppend(baseKey.Get());
    const bool fullHeader = ReadLogSwitch(processKey.Get(), L"FullHeader", true);
    const bool columnNames = ReadLogSwitch(processKey.Get(), L"ColumnNames", true);

    // The shared state is filled only after every check has passed.
    state.identity = std::move(*identity);
    state.columns = std::move(columns);
    state.getProcessMemoryInfo = getProcessMemoryInfo;
    state.traceRelease = switches.traceRelease;
    state.existingPlainFileOnly = existingPlainFileOnly;
    state.unelevatedToken = std::move(unelevatedToken);
    state.logFilePath = std::move(location.path);
    state.logFileName = std::move(location.name);

    // Every process whose log file has this name shares one mutex.
    const LogMutex::Creation creation = state.mutex.Create(state.logFileName);
    if (creation == LogMutex::Creation::Failed)
        return false;
    if (creation == LogMutex::Creation::CreatedAndOwned)
    {
        // The first process of this log file: it starts the file while no one else can write.
        const std::wstring header = BuildHeader(state.columns, fullHeader, columnNames);
        // The copy never empties the file: it is not the copy's to start.
        if (existingPlainFileOnly)
            AppendToCheckedLogFile(state.logFilePath, header, state.unelevatedToken.Get());
        else
            WriteLogFile(state.logFilePath, header, alwaysAppend ? OPEN_ALWAYS : CREATE_ALWAYS);
        // Only the creating process owns the mutex, so only it releases it here.
        state.mutex.Release();
    }

    // Setting the mask last means no entry reads the state before it is filled.
    EnabledSeverities = switches.severities;
    state.initialised = true;
    return true;
}

bool InitializeLogging(HMODULE module, bool enableByDefault, bool useTempFolderByDefault,
                       const wchar_t* logSubfolder, LogFileTrust trust)
{
    return InitializeLoggingFromKey(LoggingBaseKeyPath, module, enableByDefault, useTempFolderByDefault,
                                    logSubfolder, trust);
}

void ShutdownLogging()
{
    LoggingState& state = TheLoggingState();
    if (!state.initialised)
        return;
    // The mask is cleared before the mutex is closed, so new entries stop first. initialised stays
    // true, so logging cannot be started again afterwards.
    EnabledSeverities = 0;
    state.mutex.Close();
}

const std::wstring& LogFilePath()
{
    return TheLoggingState().logFilePath;
}

const std::wstring& LogFileName()
{
    return TheLoggingState().logFileName;
}

std::uint32_t EnabledLogSeverities()
{
    return EnabledSeverities;
}

void ResetLoggingForTests()
{
    EnabledSeverities = 0;
    // Replacing the whole state also clears initialised, which lets a test initialise again.
    TheLoggingState() = LoggingState{};
}

void SetLogMutexTimeoutForTests(DWORD timeoutMs)
{
    // Affects every later wait in WriteLogEntry.
    TheLoggingState().mutexTimeoutMs = timeoutMs;
}

std::uint32_t LogEntryCount()
{
    // Counts every entry that got the mutex, including those whose write failed.
    return TheLoggingState().entryCounter;
}
