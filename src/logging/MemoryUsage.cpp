#include "logging/MemoryUsage.h"

GetProcessMemoryInfoFunction ProcessMemoryInfoLoader::Load()
{
    if (!m_psapi)
        m_psapi.Reset(LoadLibraryExW(L"psapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!m_psapi)
        return nullptr;
    return reinterpret_cast<GetProcessMemoryInfoFunction>(
        reinterpret_cast<void*>(GetProcAddress(m_psapi.Get(), "GetProcessMemoryInfo")));
}
