#pragma once
// The named mutex "Pavex Log File " + log file name that serialises every writer of one log file,
// across processes.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <string>

class LogMutex
{
  public:
    enum class Creation
    {
        Failed,
        CreatedAndOwned, // the first process: it writes the header, then calls Release
        AlreadyExisted,  // another process has the file: no header, nothing owned
    };

    Creation Create(const std::wstring& logFileName);
    void Close() { m_mutex.Reset(); }

    // True when the mutex is now owned (also when its last owner died holding it).
    bool Wait(DWORD timeoutMs) const;
    void Release() const { ReleaseMutex(m_mutex.Get()); }

  private:
    UniqueHandle m_mutex;
};

std::wstring LogMutexName(const std::wstring& logFileName);
