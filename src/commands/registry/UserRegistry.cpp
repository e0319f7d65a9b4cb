/*
 * Thin wrappers over the registry API for HKEY_CURRENT_USER. Any status other than ERROR_SUCCESS
 * becomes a raised error carrying its HRESULT.
 */
#include "commands/registry/UserRegistry.h"

#include "reporting/Errors.h"

namespace
{
void RaiseOnFailure(LSTATUS status, int sourceLine)
{
    // sourceLine is the caller's line, so the raised error points at the failing call.
    if (status != ERROR_SUCCESS)
        ThrowError(HResultFromWin32Error(static_cast<DWORD>(status)), __FILE_NAME__, sourceLine);
}
} // namespace

UniqueRegKey CreateUserKey(const std::wstring& keyPath)
{
    UniqueRegKey key;
    RaiseOnFailure(::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_READ | KEY_WRITE, nullptr, key.Put(), nullptr),
                   __LINE__);
    return key;
}

void SetRegistryString(HKEY key, const std::wstring& name, const std::wstring& text)
{
    // The size counts the terminating zero: "abc" is (3 + 1) * 2 = 8 bytes.
    RaiseOnFailure(::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                   __LINE__);
}

void SetRegistryDword(HKEY key, const std::wstring& name, DWORD value)
{
    RaiseOnFailure(::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                    sizeof(value)),
                   __LINE__);
}
