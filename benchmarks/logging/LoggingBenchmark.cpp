// Cost of a log entry: entries per second with the default columns and with every column, beside
// the bare open/append/close of the same file that each entry does (the floor of that design), and
// the cost of a call whose severity is disabled; and an entry of the elevated copy, whose every open of
// the log file is checked.
#include "logging/Log.h"
#include "logging/Logging.h"
#include "logging/LoggingSetup.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
// Each measured round logs this many entries, so one Best(EntriesPerSecond) writes Entries *
// Rounds lines, which is what AverageLineBytes divides the file size by.
constexpr int Entries = 3000;
constexpr int Rounds = 5; // the best round is reported: other processes share the machine
// The disabled-call cost is the time of this many calls minus the time of as many empty
// iterations, divided by this count.
constexpr long long DisabledCalls = 200000000;
// A per-process key under HKEY_CURRENT_USER; ProcessKey adds the executable's name below it, and
// main deletes the whole tree at the end.
const std::wstring ScratchKey =
    L"Software\\PavexTests\\LoggingBenchmark-" + std::to_wstring(GetCurrentProcessId());

// The counter frequency is read once, through the static lambda, and each later call only reads
// the counter.
double Seconds()
{
    static const double frequency = []
    {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

// GetTempPathW returns the folder with a trailing backslash, so main appends file names directly.
std::wstring TempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

void SetString(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    // The byte count includes the terminating null: L"1" gives (1 + 1) * 2 = 4 bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring ProcessKey()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full = path;
    // For a module at C:\bench\LoggingBenchmark.exe this gives ScratchKey\LoggingBenchmark.exe;
    // with no backslash, npos + 1 wraps to 0 and the whole path is used.
    return ScratchKey + L"\\" + full.substr(full.find_last_of(L'\\') + 1);
}

bool StartLogging(const std::wstring& logFile, bool allColumns,
                  LogFileTrust trust = LogFileTrust::AsConfigured)
{
    // State is reset first and the process key deleted next, so a default-columns start after the
    // all-columns one does not keep the old Columns values; true only when initialization succeeds
    // and at least one severity is enabled.
    ResetLoggingForTests();
    const std::wstring processKey = ProcessKey();
    RegDeleteTreeW(HKEY_CURRENT_USER, processKey.c_str());
    SetString(processKey, L"LogFilePath", logFile);
    if (allColumns)
    {
        const wchar_t* names[] = {L"Entry",       L"Message",     L"Category",   L"Severity",
                                  L"ThreadID",    L"ProcessID",   L"ModuleName", L"ModulePath",
                                  L"ProcessName", L"ProcessPath", L"MemUsage",   L"DateTime",
                                  L"TickCount",   L"PerfCount",   L"KernelTime", L"UserTime",
                                  L"TotalTime",   L"SourceFile",  L"SourceLine", L"SourceFileLine"};
        for (int i = 0; i < 20; ++i)
            SetString(processKey + L"\\Columns", std::to_wstring(i + 1).c_str(), names[i]);
    }
    return InitializeLoggingFromKey(ScratchKey, GetModuleHandleW(nullptr), true, true, nullptr, trust) &&
           EnabledLogSeverities() != 0;
}

template <typename Measure> double Best(Measure measure)
{
    // Every measure returns a rate, so the largest is the fastest round; a failed round returning
    // 0 never wins over a successful one.
    double best = 0;
    for (int round = 0; round < Rounds; ++round)
    {
        const double perSecond = measure();
        best = perSecond > best ? perSecond : best;
    }
    return best;
}

double EntriesPerSecond()
{
    const std::wstring path = L"C:\\Program Files\\Quorvance\\Pavex\\Installers\\Package.msi";
    const double start = Seconds();
    for (int i = 0; i < Entries; ++i)
        LOG_INFO("RunCommandInstall", L"Entry %d: installing '%s', return code %d.", i, path.c_str(), 0);
    // For example 3000 entries in 0.5 s give 6000 entries per second.
    return Entries / (Seconds() - start);
}

// What each entry cannot avoid: open, move to the end, one write, close.
// With a mutex, also the wait and release around every write that sharing the file requires.
double BareAppendsPerSecond(const std::wstring& logFile, std::size_t lineBytes, HANDLE mutex)
{
    // A line of lineBytes bytes ending in CR LF, matching the measured average log line; it needs
    // lineBytes of at least 2.
    const std::string line = std::string(lineBytes - 2, 'x') + "\r\n";
    const double start = Seconds();
    for (int i = 0; i < Entries; ++i)
    {
        if (mutex != nullptr)
            WaitForSingleObject(mutex, INFINITE);
        HANDLE file =
            CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        // OPEN_ALWAYS leaves the position at the start of the file, so each write is moved to the
        // end to append.
        SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END);
        DWORD written = 0;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
        if (mutex != nullptr)
            ReleaseMutex(mutex);
    }
    return Entries / (Seconds() - start);
}

// The memory clobber makes every iteration read EnabledSeverities again, as separate call sites do.
double DisabledCallNanoseconds()
{
    const double start = Seconds();
    for (long long i = 0; i < DisabledCalls; ++i)
    {
        asm volatile("" ::: "memory");
        LOG_DEBUG("Benchmark", L"%I64d", i);
    }
    const double withCall = Seconds() - start;
    // The empty loop is timed on its own and subtracted, leaving only the cost of the disabled
    // call.
    const double emptyStart = Seconds();
    for (long long i = 0; i < DisabledCalls; ++i)
        asm volatile("" ::: "memory");
    const double empty = Seconds() - emptyStart;
    // For example 0.5 s with the call and 0.1 s empty over 200,000,000 calls give 0.4e9 / 2e8 = 2
    // ns.
    return (withCall - empty) * 1e9 / DisabledCalls;
}

std::size_t AverageLineBytes(const std::wstring& logFile)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(logFile.c_str(), GetFileExInfoStandard, &data);
    // Only the low 32 bits of the size are used, and the division truncates.
    return static_cast<std::size_t>(data.nFileSizeLow / (Entries * Rounds));
}
} // namespace

int main()
{
    const std::wstring logFile =
        TempFolder() + L"PavexLoggingBenchmark-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    const std::wstring bareFile = logFile + L".bare";
    int result = 0;

    if (StartLogging(logFile, false))
    {
        const double defaultColumns = Best(EntriesPerSecond);
        // The average line length is taken from the log just written, before shutdown, and the
        // bare appends then go to a separate file of lines that long.
        const std::size_t lineBytes = AverageLineBytes(logFile);
        ShutdownLogging();
        const double bare = Best([&] { return BareAppendsPerSecond(bareFile, lineBytes, nullptr); });
        // An unnamed mutex that only this process uses, so the timing shows the wait and release
        // alone, with no contention.
        HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
        const double bareWithMutex = Best([&] { return BareAppendsPerSecond(bareFile, lineBytes, mutex); });
        CloseHandle(mutex);
        std::printf("default columns:        %8.0f entries/s  (%.1f us per entry, ~%u bytes per line)\n",
                    defaultColumns, 1e6 / defaultColumns, static_cast<unsigned>(lineBytes));
        std::printf("bare open/append/close: %8.0f writes/s   (%.1f us per write, same line length)\n", bare,
                    1e6 / bare);
        std::printf("  the same under a mutex: %6.0f writes/s   (%.1f us per write)\n", bareWithMutex,
                    1e6 / bareWithMutex);
    }
    else
    {
        std::printf("logging could not be started\n");
        result = 1;
    }

    // The file exists now, as the copy requires.
    if (StartLogging(logFile, false, LogFileTrust::ExistingPlainFileOnly))
    {
        // The same entries with the log opened under ExistingPlainFileOnly trust, which the copy's
        // start requires.
        const double checked = Best(EntriesPerSecond);
        ShutdownLogging();
        std::printf("default columns, elevated copy: %6.0f entries/s  (%.1f us per entry)\n", checked,
                    1e6 / checked);
    }
    else
    {
        std::printf("the elevated copy's logging could not be started\n");
        result = 1;
    }

    if (StartLogging(logFile, true))
    {
        const double allColumns = Best(EntriesPerSecond);
        ShutdownLogging();
        std::printf("all 20 columns:         %8.0f entries/s  (%.1f us per entry)\n", allColumns,
                    1e6 / allColumns);
    }

    // No logging is started for the disabled-call measurement; the printed label relies on debug
    // entries being disabled here.
    ResetLoggingForTests();
    std::printf("disabled call:          %8.2f ns per call (one mask test at the call site)\n",
                1 / Best([] { return 1 / DisabledCallNanoseconds(); }));

    DeleteFileW(logFile.c_str());
    DeleteFileW(bareFile.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, ScratchKey.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\PavexTests"); // only when no test still uses it
    return result;
}
