#pragma once
// Registry access for the logging configuration: DWORD switches, strings and key handles.

#include "platform/Registry.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <optional>
#include <string>

UniqueRegKey OpenLogKey(HKEY parent, const std::wstring& subkey, REGSAM access);
UniqueRegKey CreateLogKey(HKEY parent, const std::wstring& subkey);

// Present and non-zero; missingValue when it is not present.
bool ReadLogSwitch(HKEY key, const wchar_t* name, bool missingValue);

// Failures are ignored: the key may be open for reading only.
void WriteLogSwitch(HKEY key, const wchar_t* name, bool on);

// Present only as REG_SZ that fits in maxBytes.
std::optional<std::wstring> ReadLogString(HKEY key, const wchar_t* name, DWORD maxBytes);
