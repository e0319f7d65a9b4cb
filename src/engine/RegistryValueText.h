#pragma once
// The text of a registry value: REG_SZ as stored, REG_EXPAND_SZ with environment variables expanded.

#include <windows.h>

#include <string>

// Empty for any other type and on error; an empty name reads the key's default value.
std::wstring RegistryValueText(HKEY key, const std::wstring& valueName);
