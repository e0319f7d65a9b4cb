#include "app/WindowsRestart.h"

#include "platform/Seams.h"
#include "platform/UniqueHandle.h"

#include <cstdio>

namespace
{

bool SetShutdownPrivilege(HANDLE token, const LUID& privilege, bool enable)
{
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = privilege;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    return AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
}

BOOL ExitWindowsOrRecord(UINT flags, DWORD reason)
{
    if (const auto record = seams::RebootLogFile())
    {
        UniqueFileHandle file(CreateFileW(record->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        char line[64];
        const int length = _snprintf(line, sizeof(line) - 1, "ExitWindowsEx 0x%X 0x%lX\r\n", flags, reason);
        DWORD written = 0;
        return file && WriteFile(file.Get(), line, static_cast<DWORD>(length), &written, nullptr);
    }
    return ExitWindowsEx(flags, reason);
}

} // namespace

bool RestartWindows(DWORD reason, bool force)
{
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put()))
        return false;
    LUID privilege{};
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privilege))
        return false;
    SetShutdownPrivilege(token.Get(), privilege, true);
    const BOOL restarted = ExitWindowsOrRecord(EWX_REBOOT | (force ? EWX_FORCE : 0), reason);
    const DWORD error = GetLastError();
    SetShutdownPrivilege(token.Get(), privilege, false);
    SetLastError(error);
    return restarted != FALSE;
}
