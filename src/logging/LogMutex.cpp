/*
 * Creates, waits on and releases the named mutex for a log file; the Creation result tells the
 * caller whether it must write the header.
 */
#include "logging/LogMutex.h"

#include <utility>

std::wstring LogMutexName(const std::wstring& logFileName)
{
    return L"Pavex Log File " + logFileName;
}

LogMutex::Creation LogMutex::Create(const std::wstring& logFileName)
{
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, LogMutexName(logFileName).c_str()));
    // GetLastError is read immediately after CreateMutexW. When the mutex already existed, the
    // initial-ownership request is not granted, which is why AlreadyExisted owns nothing.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    m_mutex = std::move(mutex);
    if (!m_mutex)
        return Creation::Failed;
    return existed ? Creation::AlreadyExisted : Creation::CreatedAndOwned;
}

bool LogMutex::Wait(DWORD timeoutMs) const
{
    const DWORD result = WaitForSingleObject(m_mutex.Get(), timeoutMs);
    // WAIT_ABANDONED still grants ownership, so a writer that died holding the mutex does not stop
    // the others.
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}
