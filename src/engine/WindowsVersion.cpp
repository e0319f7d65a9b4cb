/*
 * Fills an OSVERSIONINFOEXW with the required version and builds the condition mask field by
 * field. VerifyVersionInfoW then tests the running system against all five fields. Only major and
 * minor use the caller's condition; service pack and build are always tested as at least the given
 * ones, and a failed call also yields false.
 */
#include "engine/WindowsVersion.h"

bool VerifyWindowsVersion(BYTE condition, DWORD major, DWORD minor, WORD servicePackMajor,
                          WORD servicePackMinor, DWORD build)
{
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
    return VerifyVersionInfoW(&required,
                              VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR |
                                  VER_SERVICEPACKMINOR | VER_BUILDNUMBER,
                              mask) != FALSE;
}
