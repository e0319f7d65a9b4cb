/*
 * Carries out the `wait` command. A `seconds` value sleeps; otherwise a process ID or an
 * executable name picks the processes to wait for, one at a time. Names are searched again after
 * each wait through FindProcessByName, passing over every ID already met, until none is left; an
 * ID is waited for once. With a life span each process gets that many seconds before it is
 * terminated. A failed wait or termination stops the loop, yet the line is still marked success.
 */
#include "commands/process/Wait.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"
#include "system/ProcessEnumeration.h"

#include <cwchar>
#include <optional>

namespace
{
constexpr char Category[] = "RunCommandWait";
// A process list that cannot be taken is tried again a few times, then the search gives up.
constexpr int EnumerationAttempts = 5;
// Five failed listings with a 200 ms pause after each give up after about one second.
constexpr DWORD EnumerationPauseMs = 200;

void SleepSeconds(const ScriptLine& line)
{
    const long seconds = std::wcstol(line.Get(Params::Seconds).c_str(), nullptr, 10);
    // Zero, a negative number or text that is not a number raises instead of sleeping.
    if (seconds <= 0)
        ThrowError(E_FAIL, __FILE_NAME__, __LINE__);
    LOG_INFO(Category, L"Waiting for %d seconds.", static_cast<int>(seconds));
    // Blocks the thread; 30 seconds become 30000 ms.
    Sleep(static_cast<DWORD>(seconds) * 1000);
}

// The next process of that name not handled yet, or none.
std::optional<DWORD> NextProcessNamed(const std::wstring& name, const std::set<DWORD>& handled,
                                      bool waitedAny)
{
    for (int attempt = 0; attempt < EnumerationAttempts; ++attempt)
    {
        bool enumerated = false;
        const DWORD found = FindProcessByName(name, handled, enumerated);
        if (!enumerated)
        {
            LOG_ERROR(Category, L"Enumerating processes failed.");
            Sleep(EnumerationPauseMs);
            continue;
        }
        // A listing that worked but found nothing ends the search at once; only failed listings
        // are retried.
        if (found == 0)
            break;
        LOG_INFO(Category, L"Found process named '%s', Process ID is %d (0x%x).", name.c_str(),
                 static_cast<int>(found), static_cast<unsigned>(found));
        return found;
    }
    // Once a process has been waited for, the message says no other processes.
    LOG_INFO(Category, L"No %sprocesses found named '%s'.", waitedAny ? L"other " : L" ", name.c_str());
    return std::nullopt;
}

// Waits for one process; false when the command must stop (the wait or the termination failed).
bool WaitForProcess(HANDLE process, DWORD processId, std::optional<DWORD> limitMs)
{
    const int id = static_cast<int>(processId);
    if (limitMs)
        LOG_INFO(Category, L"Waiting up to %d milliseconds for process with ID %d (0x%x) to shut down.",
                 static_cast<int>(*limitMs), id, static_cast<unsigned>(processId));
    else
        LOG_INFO(Category, L"Waiting forever for process with ID %d (0x%x) to shut down", id,
                 static_cast<unsigned>(processId));
    // Without a limit the wait is INFINITE and ends only when the process does or the wait fails.
    switch (WaitForSingleObject(process, limitMs.value_or(INFINITE)))
    {
    case WAIT_TIMEOUT:
        LOG_WARNING(Category, L"Process with ID %d (0x%x) did not exit in %d milliseconds, terminating.", id,
                    static_cast<unsigned>(processId), static_cast<int>(limitMs.value_or(INFINITE)));
        // Exit code 1; the process is not waited on again after it is terminated.
        return TerminateProcess(process, 1) != FALSE;
    case WAIT_OBJECT_0:
        LOG_INFO(Category, L"Termination pending.");
        return true;
    // WAIT_FAILED and any other result stop the command.
    default:
        return false;
    }
}
} // namespace

DWORD FindProcessByName(const std::wstring& name, const std::set<DWORD>& passOver, bool& enumerated)
{
    DWORD found = 0;
    enumerated = EnumerateProcesses(
        [&](const PROCESSENTRY32W& entry)
        {
            // The lambda returns true to go past other names and passed-over IDs, and false at the
            // first match.
            if (!IsProcessNamed(entry, name) || passOver.contains(entry.th32ProcessID))
                return true;
            found = entry.th32ProcessID;
            return false;
        });
    return found;
}

void RunCommandWait(ScriptLine& line)
{
    // seconds wins over any process parameter.
    if (line.Has(Params::Seconds))
    {
        SleepSeconds(line);
        line.Set(Params::Result, Words::Success);
        return;
    }
    const bool byId = line.Has(Params::ProcessId);
    // With neither an ID nor a name nothing is done and no result is set.
    if (!byId && !line.Has(Params::ProcessName))
        return;

    std::optional<DWORD> limitMs;
    if (line.Has(Params::LifeSpan))
        limitMs = static_cast<DWORD>(std::wcstoul(line.Get(Params::LifeSpan).c_str(), nullptr, 10)) * 1000;
    const std::wstring& name = line.Get(Params::ProcessName);

    // Every ID met once is passed over from then on, also one that could not be opened: a search that
    // could find it again would never end.
    std::set<DWORD> handled;
    bool waitedAny = false;
    for (bool goOn = true; goOn;)
    {
        std::optional<DWORD> target;
        // With an ID the name is ignored; the loop runs once.
        if (byId)
            target = static_cast<DWORD>(std::wcstoul(line.Get(Params::ProcessId).c_str(), nullptr, 10));
        else
            target = NextProcessNamed(name, handled, waitedAny);
        if (!target)
            break;
        handled.insert(*target);

        // Terminate access is asked for only when a life span can lead to termination.
        const DWORD access = SYNCHRONIZE | (limitMs ? PROCESS_TERMINATE : 0);
        const UniqueHandle process(OpenProcess(access, FALSE, *target));
        if (process)
        {
            waitedAny = true;
            goOn = WaitForProcess(process.Get(), *target, limitMs);
        }
        else
        {
            LOG_WARNING(Category,
                        L"The handle for Process with ID %d (0x%x) is invalid, skipping this process.",
                        static_cast<int>(*target), static_cast<unsigned>(*target));
        }
        goOn = goOn && !byId; // a process named by ID is waited for once
    }
    LOG_INFO(Category, L"Finished waiting.");
    // Success even when no process was found or a wait failed.
    line.Set(Params::Result, Words::Success);
}
