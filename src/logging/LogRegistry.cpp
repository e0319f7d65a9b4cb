/*
 * Wraps the registry calls the logging configuration uses. Keys are opened or created into owning
 * handles that come back empty on failure. Switches are DWORD values where non-zero means on.
 * Strings are read into a bounded buffer and cut at the first terminator.
 */
#include "logging/LogRegistry.h"

#include <vector>

UniqueRegKey OpenLogKey(HKEY parent, const std::wstring& subkey, REGSAM access)
{
    UniqueRegKey key;
    // A null parent gives an empty key without calling the registry.
    if (parent == nullptr || RegOpenKeyExW(parent, subkey.c_str(), 0, access, key.Put()) != ERROR_SUCCESS)
        return {};
    return key;
}

UniqueRegKey CreateLogKey(HKEY parent, const std::wstring& subkey)
{
    UniqueRegKey key;
    // Opens the key if it exists and creates it otherwise, always for reading and writing.
    if (RegCreateKeyExW(parent, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
        return {};
    return key;
}

bool ReadLogSwitch(HKEY key, const wchar_t* name, bool missingValue)
{
    const std::optional<DWORD> value = ReadRegistryDword(key, name);
    return value ? *value != 0 : missingValue;
}

void WriteLogSwitch(HKEY key, const wchar_t* name, bool on)
{
    const DWORD value = on ? 1 : 0;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

std::optional<std::wstring> ReadLogString(HKEY key, const wchar_t* name, DWORD maxBytes)
{
    if (key == nullptr)
        return std::nullopt;
    // maxBytes is a byte count, so the buffer holds half as many wide characters; for example, 520
    // bytes give 260 characters. A larger value makes the query fail, and nothing is returned.
    std::vector<wchar_t> buffer(maxBytes / sizeof(wchar_t));
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // size is in bytes, so it is divided by the character size; an odd byte count drops the last
    // byte.
    std::wstring text(buffer.data(), size / sizeof(wchar_t));
    // The stored data need not end in a terminator, or may hold several.
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    return text;
}
