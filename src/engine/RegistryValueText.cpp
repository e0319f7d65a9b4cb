/*
 * Reads a registry value as text in two queries. The first learns the value's type and byte size
 * and rejects types that are not strings. The second reads into a zeroed buffer with extra room.
 * REG_EXPAND_SZ text is then passed through environment expansion, which yields empty text when it
 * fails.
 */
#include "engine/RegistryValueText.h"

#include <vector>

namespace
{
// Room beyond the reported size, so that a string stored without its terminator still ends in one.
constexpr DWORD TerminatorSlackBytes = 32;

bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

std::wstring ExpandEnvironment(const std::wstring& text)
{
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::vector<wchar_t> expanded(needed, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
    if (written == 0 || written > needed)
        return {};
    return expanded.data();
}
} // namespace

std::wstring RegistryValueText(HKEY key, const std::wstring& valueName)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        !IsStringType(type))
        return {};

    // The size is rounded down to whole UTF-16 units before the slack is added: a reported 11
    // bytes gives 10 + 32 = 42 bytes, or 21 units.
    DWORD bufferBytes = (size & ~1u) + TerminatorSlackBytes;
    std::vector<wchar_t> buffer(bufferBytes / sizeof(wchar_t), L'\0');
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &bufferBytes) != ERROR_SUCCESS ||
        !IsStringType(type))
        return {};
    buffer.back() = L'\0';

    const std::wstring text = buffer.data();
    return type == REG_EXPAND_SZ ? ExpandEnvironment(text) : text;
}
