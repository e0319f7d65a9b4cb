// Test program: the waiting side of the cross-process event protocol of `set-event`.
//   EventWaiter.exe NAME REPORT_FILE [TIMEOUT_MS]
// It creates the mutex and the shared memory named after NAME, publishes the GUID of its event, writes
// "ready" to the report file, and waits for the event with the time-out (default 30 s). When the event is
// set it takes the mutex, reads the GUID now in the shared memory, and writes "set OLD NEW" (the GUIDs);
// on the time-out it writes "timeout". Exit code 0 when the event was set, 1 otherwise.
#include <windows.h>

#include <objbase.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace
{
std::wstring GuidText(const GUID& guid)
{
    wchar_t text[39] = {};
    StringFromGUID2(guid, text, 39);
    return text;
}

void Report(const wchar_t* file, const std::wstring& text)
{
    // Written to a new name and moved, so the test never reads half a report.
    const std::wstring temporary = std::wstring(file) + L".tmp";
    HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    const std::string bytes(text.begin(), text.end());
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
    MoveFileExW(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING);
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring name = argv[1];
    const wchar_t* report = argv[2];
    const DWORD timeoutMs = argc > 3 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 30000;

    HANDLE mutex = CreateMutexW(nullptr, TRUE, (L"Local\\CrossProcessMutex:Memory:Event:" + name).c_str());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 20,
                                        (L"Local\\CrossProcessMemory:Event:" + name).c_str());
    auto* memory = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (mutex == nullptr || memory == nullptr)
        return 3;

    GUID waited{};
    CoCreateGuid(&waited);
    std::memcpy(memory + 4, &waited, sizeof(waited));
    std::wstring eventName = L"Local\\CrossProcessEvent:" + GuidText(waited);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ReleaseMutex(mutex);
    Report(report, L"ready");

    if (WaitForSingleObject(event, timeoutMs) != WAIT_OBJECT_0)
    {
        Report(report, L"timeout");
        return 1;
    }
    WaitForSingleObject(mutex, timeoutMs);
    GUID next{};
    std::memcpy(&next, memory + 4, sizeof(next));
    ReleaseMutex(mutex);
    Report(report, L"set " + GuidText(waited) + L" " + GuidText(next));
    return 0;
}
