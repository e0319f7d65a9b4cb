#pragma once
// psapi's GetProcessMemoryInfo for the MemUsage column, loaded from System32 only when needed.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <psapi.h>

using GetProcessMemoryInfoFunction = BOOL(WINAPI*)(HANDLE process, PROCESS_MEMORY_COUNTERS* counters,
                                                   DWORD size);

class ProcessMemoryInfoLoader
{
  public:
    // Null when psapi.dll or the function is not available.
    GetProcessMemoryInfoFunction Load();

  private:
    UniqueModule m_psapi;
};
