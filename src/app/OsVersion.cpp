/*
 * Holds the OS version record in one file-level variable that ReadOsVersion fills.
 * IsSupportedWindowsVersion only logs that record beside the required version. The decision itself
 * comes from VerifyWindowsVersion, not from this record.
 */
#include "app/OsVersion.h"

#include "engine/WindowsVersion.h"
#include "logging/Log.h"

namespace
{
OSVERSIONINFOEXW g_osVersion{};
} // namespace

bool ReadOsVersion()
{
    // Cleared so no earlier reading survives a new one; the size field tells the call that the
    // extended record is passed.
    g_osVersion = {};
    g_osVersion.dwOSVersionInfoSize = sizeof(g_osVersion);
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&g_osVersion)) != FALSE;
}

bool IsSupportedWindowsVersion(BYTE condition, DWORD major, DWORD minor, WORD servicePackMajor,
                               WORD servicePackMinor, DWORD build)
{
    LOG_INFO(
        L"IsSupportedWindowsVersion",
        L"Current OS version: Major Version %d, Minor Version %d, Major Service Pack %d, Minor Service Pack "
        L"%d, Build Number %d",
        g_osVersion.dwMajorVersion, g_osVersion.dwMinorVersion, g_osVersion.wServicePackMajor,
        g_osVersion.wServicePackMinor, g_osVersion.dwBuildNumber);
    LOG_INFO(
        L"IsSupportedWindowsVersion",
        L"Required OS version: Major Version %d, Minor Version %d, Major Service Pack %d, Minor Service Pack "
        L"%d, Build Number %d",
        major, minor, servicePackMajor, servicePackMinor, build);

    return VerifyWindowsVersion(condition, major, minor, servicePackMajor, servicePackMinor, build);
}
