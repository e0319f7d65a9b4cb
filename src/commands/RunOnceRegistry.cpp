#include "commands/RunOnceRegistry.h"

#include "logging/Log.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

void DeleteRegistryRunOnce(const std::wstring& valueName)
{
    UniqueRegKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, RunOnceKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
        return;
    if (::RegDeleteValueW(key.Get(), valueName.c_str()) == ERROR_SUCCESS)
        LOG_INFO(L"DeleteRegistryRunOnce", L"Deleted registry value '%s'.", valueName.c_str());
    else
        LOG_DEBUG(L"DeleteRegistryRunOnce", L"Registry value '%s' not found.", valueName.c_str());
}
