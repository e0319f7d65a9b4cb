/*
 * Loads psapi.dll into m_psapi once it succeeds, then resolves GetProcessMemoryInfo on every Load
 * call.
 */
#include "logging/MemoryUsage.h"

#include "platform/SystemLibrary.h"

GetProcessMemoryInfoFunction ProcessMemoryInfoLoader::Load()
{
    if (!m_psapi)
        m_psapi = LoadSystemLibrary(L"psapi.dll");
    if (!m_psapi)
        return nullptr;
    return GetProcedure<GetProcessMemoryInfoFunction>(m_psapi.Get(), "GetProcessMemoryInfo");
}
