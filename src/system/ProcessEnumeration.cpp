/*
 * Walks a Toolhelp snapshot of the running processes, handing each entry to a caller's visitor,
 * and matches an entry's executable name against a given name.
 */
#include "system/ProcessEnumeration.h"

#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <exception>

namespace
{

void LogCaught(const std::wstring& description)
{
    LOG_ERROR("Exception", L"%s", description.c_str());
}

} // namespace

bool EnumerateProcesses(const std::function<bool(const PROCESSENTRY32W&)>& visit)
{
    try
    {
        const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot)
            return false;
        PROCESSENTRY32W entry{};
        // Process32FirstW fails unless dwSize holds the structure's size.
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
             more = Process32NextW(snapshot.Get(), &entry))
        {
            if (!visit(entry))
                break;
        }
        // True also when the visitor stopped the walk early.
        return true;
    }
    catch (const _com_error& error)
    {
        if (IsLogEnabled(SeverityError))
            LogCaught(DescribeComError(error, "WinUtil.cpp", __LINE__));
    }
    catch (const std::exception& error)
    {
        if (IsLogEnabled(SeverityError))
            LogCaught(DescribeException(error.what(), "WinUtil.cpp", __LINE__));
    }
    catch (...)
    {
        if (IsLogEnabled(SeverityError))
            LogCaught(DescribeException("Structured Exception", "WinUtil.cpp", __LINE__));
    }
    return false;
}

bool IsProcessNamed(const PROCESSENTRY32W& entry, const std::wstring& name)
{
    // The length test rules out names of a different length before the ordinal compare, which
    // ignores case. For example, 'app.exe' matches 'APP.EXE' but not 'app.ex'.
    return wcslen(entry.szExeFile) == name.size() &&
           CompareStringOrdinal(entry.szExeFile, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
}
