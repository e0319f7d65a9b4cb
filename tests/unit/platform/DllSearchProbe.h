#pragma once
// Exit codes of DllSearchProbe.exe, and the test both sides make of a loaded module.

#include <windows.h>

#include <cwchar>
#include <string>

enum ProbeResult
{
    ProbeSystem = 0,    // the System32 DLL was loaded
    ProbePlanted = 1,   // the DLL planted beside the program was loaded
    ProbeNotLoaded = 2, // nothing was loaded
    ProbeElsewhere = 3, // a DLL from some other folder was loaded
    ProbeUsage = 4,     // bad arguments, or the search could not be restricted
};

// True when the module's file lies directly in the system folder (SysWOW64 for a 32-bit process on
// 64-bit Windows, which reports its system DLLs there).
inline bool IsInSystemFolder(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* const name = std::wcsrchr(path, L'\\');
    if (length == 0 || name == nullptr)
        return false;
    const std::wstring folder(static_cast<const wchar_t*>(path), name);

    wchar_t system[MAX_PATH] = {};
    if (::GetSystemDirectoryW(system, MAX_PATH) > 0 && _wcsicmp(folder.c_str(), system) == 0)
        return true;
    return ::GetSystemWow64DirectoryW(system, MAX_PATH) > 0 && _wcsicmp(folder.c_str(), system) == 0;
}
