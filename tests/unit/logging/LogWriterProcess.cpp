// A process that shares a log file with others: initialises logging from a given base key, writes
// one entry, reports that it is ready, waits for the start signal, then writes many entries.
//   LogWriterProcess.exe <base key> <ready event> <go event> <tag> <count>
// Exit codes: 0 done, 1 bad arguments, 2 initialisation failed, 3 no start signal, 4 logging went off.
#include "logging/Log.h"
#include "logging/Logging.h"
#include "logging/LoggingSetup.h"

#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 6)
        return 1;
    const std::wstring baseKey = argv[1];
    const wchar_t* tag = argv[4];
    const int count = _wtoi(argv[5]);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (ready == nullptr || go == nullptr)
        return 1;

    if (!InitializeLoggingFromKey(baseKey, GetModuleHandleW(nullptr), true, true, nullptr))
        return 2;
    LOG_INFO(L"Writer", L"%s before", tag);
    SetEvent(ready);
    if (WaitForSingleObject(go, 60000) != WAIT_OBJECT_0)
        return 3;

    const std::wstring padding(200, L'x');
    for (int i = 0; i < count; ++i)
        LOG_INFO(L"Writer", L"%s %d %s", tag, i, padding.c_str());
    const bool stillOn = EnabledLogSeverities() != 0;
    ShutdownLogging();
    CloseHandle(ready);
    CloseHandle(go);
    return stillOn ? 0 : 4;
}
