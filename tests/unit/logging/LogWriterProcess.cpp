// A process that shares a log file with another: initialises logging from a given base key, writes
// one entry and reports that it is ready. Then it takes turns with the other writer for the first
// entries (it writes when its turn event is set and then sets the other's), and writes the rest freely.
//   LogWriterProcess.exe <base key> <ready event> <my turn event> <other turn event> <tag> <count> <turns>
// Exit codes: 0 done, 1 bad arguments, 2 initialisation failed, 3 no turn given, 4 logging went off.
#include "logging/Log.h"
#include "logging/Logging.h"
#include "logging/LoggingSetup.h"

#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 8)
        return 1;
    const std::wstring baseKey = argv[1];
    const wchar_t* tag = argv[5];
    const int count = _wtoi(argv[6]);
    const int turns = _wtoi(argv[7]);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE myTurn = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    HANDLE otherTurn = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[4]);
    if (ready == nullptr || myTurn == nullptr || otherTurn == nullptr)
        return 1;

    if (!InitializeLoggingFromKey(baseKey, GetModuleHandleW(nullptr), true, true, nullptr))
        return 2;
    LOG_INFO("Writer", L"%s before", tag);
    SetEvent(ready);

    const std::wstring padding(200, L'x');
    for (int i = 0; i < count; ++i)
    {
        const bool takingTurns = i < turns;
        if (takingTurns && WaitForSingleObject(myTurn, 60000) != WAIT_OBJECT_0)
            return 3;
        LOG_INFO("Writer", L"%s %d %s", tag, i, padding.c_str());
        if (takingTurns)
            SetEvent(otherTurn);
    }
    const bool stillOn = EnabledLogSeverities() != 0;
    ShutdownLogging();
    CloseHandle(ready);
    CloseHandle(myTurn);
    CloseHandle(otherTurn);
    return stillOn ? 0 : 4;
}
