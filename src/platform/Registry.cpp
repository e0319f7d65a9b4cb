/*
 * Reads registry values through RegQueryValueExW with strict type and size checks.
 */
#include "platform/Registry.h"

std::optional<DWORD> ReadRegistryDword(HKEY key, const wchar_t* name)
{
    if (key == nullptr)
        return std::nullopt;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The size check rejects a value of another length even when its type is REG_DWORD. A value
    // larger than 4 bytes already fails the query with ERROR_MORE_DATA.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return std::nullopt;
    return value;
}

bool RegistryValueExists(HKEY key, const wchar_t* name)
{
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
