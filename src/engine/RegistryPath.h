#pragma once
// Script registry paths: a root prefix such as "HKLM\" followed by the subkey.

#include <windows.h>

#include <string>

struct RegistryPath
{
    HKEY root = nullptr;
    std::wstring prefix; // with its backslash, as written in the path
    std::wstring subkey;
};

// Splits a script registry path at its root prefix (case-sensitive); false when no prefix matches.
bool SplitRegistryPath(const std::wstring& path, RegistryPath& result);
