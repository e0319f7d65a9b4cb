// Test program: asks Windows to restart as PavexSetup.exe does (SeShutdownPrivilege enabled,
// ExitWindowsEx with EWX_REBOOT and a planned-installation reason) and exits with 0 when ExitWindowsEx
// returned TRUE, else with its error code. Only ever run under the harness, which refuses the restart
// (e2e::RunProgram).
#include <windows.h>

int wmain()
{
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
    {
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }
    const DWORD reason =
        SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION;
    if (!ExitWindowsEx(EWX_REBOOT, reason))
        return static_cast<int>(GetLastError());
    return 0;
}
