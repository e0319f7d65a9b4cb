// Test program that scripts start: appends its command line to "<its path>.record" (one line per run,
// UTF-8) and then acts on its key:value arguments (no '=', which scripts would escape), in any place
// among the others:
//   window:yes  shows a top-level window while it sleeps;   sleep:MS  stays alive that long;
//   kill-parent:CODE  ends the process that started it with that exit code (a crash or a kill);
//   exit:CODE  its own exit code (decimal, default 0);
//   try-write:PATH  opens the file at PATH for writing (every sharing allowed) and records the Windows
//   error of that open, in decimal, 0 when it opened, in "<its path>.write-error".
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <string>

namespace
{
std::wstring Value(int argc, wchar_t** argv, const std::wstring& key)
{
    const std::wstring prefix = key + L":";
    for (int i = 1; i < argc; ++i)
    {
        const std::wstring argument = argv[i];
        if (argument.rfind(prefix, 0) == 0)
            return argument.substr(prefix.size());
    }
    return std::wstring();
}

DWORD Number(const std::wstring& text)
{
    return static_cast<DWORD>(std::wcstoul(text.c_str(), nullptr, 10));
}

void Record()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring recordPath = std::wstring(path) + L".record";
    const std::wstring line = std::wstring(GetCommandLineW()) + L"\r\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                        nullptr);
    const UniqueFileHandle file(CreateFileW(recordPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void TryWrite(const std::wstring& path)
{
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    const std::string error = std::to_string(file ? 0 : GetLastError());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const UniqueFileHandle record(CreateFileW((std::wstring(self) + L".write-error").c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
    DWORD written = 0;
    WriteFile(record.Get(), error.data(), static_cast<DWORD>(error.size()), &written, nullptr);
}

void KillParent(DWORD exitCode)
{
    const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry))
    {
        if (entry.th32ProcessID != GetCurrentProcessId())
            continue;
        const UniqueHandle parent(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ParentProcessID));
        TerminateProcess(parent.Get(), exitCode);
        return;
    }
}

void ShowWindowFor(DWORD milliseconds)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PavexProgramStub";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(windowClass.lpszClassName, L"Program stub", WS_OVERLAPPEDWINDOW, 0, 0,
                                      200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64())
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    DestroyWindow(window);
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    Record();
    if (const std::wstring path = Value(argc, argv, L"try-write"); !path.empty())
        TryWrite(path);
    const DWORD sleepMs = Number(Value(argc, argv, L"sleep"));
    if (Value(argc, argv, L"window") == L"yes")
        ShowWindowFor(sleepMs);
    else if (sleepMs > 0)
        Sleep(sleepMs);
    if (const std::wstring code = Value(argc, argv, L"kill-parent"); !code.empty())
        KillParent(Number(code));
    return static_cast<int>(Number(Value(argc, argv, L"exit")));
}
