/*
 * Writes and deletes values under the current user's RunOnce key, opening or creating the key on
 * each call. Writing raises on failure, while deleting never does.
 */
#include "commands/RunOnceRegistry.h"

#include "logging/Log.h"
#include "platform/PathNames.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <windows.h>

void DeleteRegistryRunOnce(const std::wstring& valueName)
{
    UniqueRegKey key;
    // A key that cannot be opened or created ends the call without a log entry.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, RunOnceKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
        return;
    // Any failure to delete, not only a missing value, is logged at debug level as not found.
    if (::RegDeleteValueW(key.Get(), valueName.c_str()) == ERROR_SUCCESS)
        LOG_INFO("DeleteRegistryRunOnce", L"Deleted registry value '%s'.", valueName.c_str());
    else
        LOG_DEBUG("DeleteRegistryRunOnce", L"Registry value '%s' not found.", valueName.c_str());
}

void WriteRunOnceRegistryValue(std::wstring commandLine, std::wstring valueName,
                               const std::wstring& scriptPath)
{
    if (commandLine.empty())
    {
        const std::wstring program = ProgramPath();
        // A value without the program would start nothing at the next logon.
        CHECK_LAST_ERROR(!program.empty());
        // For a program C:\p\setup.exe and a script C:\s.txt the value reads "C:\p\setup.exe"
        // "C:\s.txt"; the value name passed in is replaced by PavexSetup.
        commandLine = L"\"" + program + L"\" \"" + scriptPath + L"\"";
        valueName = Words::PavexSetup;
    }
    LOG_INFO("WriteRunOnceRegistryValue", L"Setting registry value '%s' to '%s'.", valueName.c_str(),
             commandLine.c_str());
    UniqueRegKey key;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, RunOnceKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_READ | KEY_WRITE, nullptr, key.Put(), nullptr);
    // The byte count includes the terminating null, so 10 characters store 22 bytes. A failure of
    // either call reaches ThrowError as an HRESULT.
    if (status == ERROR_SUCCESS)
        status = ::RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(commandLine.c_str()),
                                  static_cast<DWORD>((commandLine.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        ThrowError(HRESULT_FROM_WIN32(status), __FILE_NAME__, __LINE__);
}
