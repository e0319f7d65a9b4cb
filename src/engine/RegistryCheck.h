#pragma once
// Registry conditions of script lines, registry string reading and version comparison.

#include <string>

class ScriptLine;

bool CheckRegistry(const ScriptLine& line);
bool ReadRegistryString(const std::wstring& path, const std::wstring& valueName, std::wstring& text);
int CompareVersionStrings(const std::wstring& a, const std::wstring& b);
