// A DLL planted beside the test programs under the name of a system DLL. When a process loads it, it
// leaves a marker file "<its name>-<process id>.loaded" beside itself.
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) int PlantedLibraryMarker()
{
    return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return TRUE;
    const std::wstring marker =
        std::wstring(path) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L".loaded";
    const UniqueFileHandle file(
        ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return TRUE;
}
