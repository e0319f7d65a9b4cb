/*
 * Restarts Windows with the shutdown privilege enabled only around the restart call. A seam can
 * answer the restart call in place of ExitWindowsEx.
 */
#include "app/WindowsRestart.h"

#include "platform/Seams.h"
#include "platform/UniqueHandle.h"

#include <optional>

namespace
{

bool SetShutdownPrivilege(HANDLE token, const LUID& privilege, bool enable)
{
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = privilege;
    // The same helper both turns the privilege on and turns it off again afterwards.
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    return AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
}

BOOL ExitWindowsUnlessSeamed(UINT flags, DWORD reason)
{
    // When the seam returns a value, that value is the result and ExitWindowsEx is not called.
    if (const std::optional<BOOL> seamed = seams::Reboot(flags, reason))
        return *seamed;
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
    const BOOL restarted = ExitWindowsUnlessSeamed(EWX_REBOOT | (force ? EWX_FORCE : 0), reason);
    // The restart's error is saved before the privilege is turned off, because
    // AdjustTokenPrivileges can overwrite the last error. It is put back afterwards so the caller
    // sees why the restart failed.
    const DWORD error = GetLastError();
    SetShutdownPrivilege(token.Get(), privilege, false);
    SetLastError(error);
    return restarted != FALSE;
}
