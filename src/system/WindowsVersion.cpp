/*
 * Keeps the OS version record read at start-up for logging, and tests the running Windows against
 * a required version with VerifyVersionInfoW. ReadOsVersion should run first. The test logs the
 * record but does not use it, so without that call the log shows zeros while the answer is still
 * right.
 */
#include "system/WindowsVersion.h"

#include "logging/Log.h"

namespace
{
constexpr char Category[] = "IsSupportedWindowsVersion";

OSVERSIONINFOEXW g_osVersion{};
} // namespace

bool ReadOsVersion()
{
    // Cleared first so a failed read leaves zeros. Giving the size of the extended structure lets
    // the call fill the service pack fields too.
    g_osVersion = {};
    g_osVersion.dwOSVersionInfoSize = sizeof(g_osVersion);
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&g_osVersion)) != FALSE;
}

bool IsSupportedWindowsVersion(BYTE condition, DWORD major, DWORD minor, WORD servicePackMajor,
                               WORD servicePackMinor, DWORD build)
{
    LOG_INFO(
        Category,
        L"Current OS version: Major Version %d, Minor Version %d, Major Service Pack %d, Minor Service Pack "
        L"%d, Build Number %d",
        g_osVersion.dwMajorVersion, g_osVersion.dwMinorVersion, g_osVersion.wServicePackMajor,
        g_osVersion.wServicePackMinor, g_osVersion.dwBuildNumber);
    LOG_INFO(
        Category,
        L"Required OS version: Major Version %d, Minor Version %d, Major Service Pack %d, Minor Service Pack "
        L"%d, Build Number %d",
        major, minor, servicePackMajor, servicePackMinor, build);

    OSVERSIONINFOEXW required{};
    required.dwOSVersionInfoSize = sizeof(required);
    required.dwMajorVersion = major;
    required.dwMinorVersion = minor;
    required.wServicePackMajor = servicePackMajor;
    required.wServicePackMinor = servicePackMinor;
    required.dwBuildNumber = build;
    ULONGLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, condition);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, condition);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMINOR, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_BUILDNUMBER, VER_GREATER_EQUAL);
    // Example: with VER_GREATER_EQUAL and 10.0, service pack 0.0, build 17763, Windows 10.0 build
    // 19041 passes, while build 17134 fails the build test.
    return VerifyVersionInfoW(&required,
                              VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR |
                                  VER_SERVICEPACKMINOR | VER_BUILDNUMBER,
                              mask) != FALSE;
}
