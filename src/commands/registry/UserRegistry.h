#pragma once
// Writes of the registry commands: every key lives below HKEY_CURRENT_USER and is created when missing.
// These writes should not fail, so a failure is raised with the Windows error code.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <string>

// Opens or creates the key with read and write access; raises on failure.
UniqueRegKey CreateUserKey(const std::wstring& keyPath);

// REG_SZ with its terminating zero; raises on failure.
void SetRegistryString(HKEY key, const std::wstring& name, const std::wstring& text);

// REG_DWORD; raises on failure.
void SetRegistryDword(HKEY key, const std::wstring& name, DWORD value);
