#pragma once
// The user's UI language override: the string value "UserInterfaceLanguage" of the product key
// HKEY_CURRENT_USER\Software\<product registry key name>.

#include <windows.h>

#include <string>

// The language of the stored override (mostly a bare primary language), 0 when there is none usable.
LANGID GetLanguageOverride();
// Stores the override of one of the eight UI languages; any other id stores empty text. Raises on failure.
void SetLanguageOverride(LANGID language);

// The same on another key below HKEY_CURRENT_USER.
LANGID GetLanguageOverride(const std::wstring& keyPath);
void SetLanguageOverride(const std::wstring& keyPath, LANGID language);

// "Software\" followed by the product registry key name of the string table.
std::wstring ProductKeyPath();
