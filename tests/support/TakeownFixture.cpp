// Test program built as takeown.exe, placed into the system folder by the test that needs it: appends
// its command line to the file named by PAVEX_TAKEOWN_RECORD and exits with PAVEX_TAKEOWN_EXIT_CODE (0
// when unset).
#include <windows.h>

#include <cwchar>
#include <string>

namespace
{
std::wstring Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}
} // namespace

int wmain()
{
    const std::wstring record = Variable(L"PAVEX_TAKEOWN_RECORD");
    if (!record.empty())
    {
        HANDLE file =
            CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
        const std::wstring line = std::wstring(GetCommandLineW()) + L"\r\n";
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                              nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), text.data(), bytes,
                            nullptr, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    const std::wstring exitCode = Variable(L"PAVEX_TAKEOWN_EXIT_CODE");
    return exitCode.empty() ? 0 : static_cast<int>(std::wcstol(exitCode.c_str(), nullptr, 10));
}
