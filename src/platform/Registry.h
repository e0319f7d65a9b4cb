#pragma once
// Reading registry values the same way everywhere.

#include <windows.h>

#include <optional>

// The value as a number: present only as a REG_DWORD of exactly 4 bytes; nothing for any other type or
// size, for a missing value or a null key.
std::optional<DWORD> ReadRegistryDword(HKEY key, const wchar_t* name);

// True when the key holds a value of that name, of any type.
bool RegistryValueExists(HKEY key, const wchar_t* name);
