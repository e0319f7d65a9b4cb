#pragma once
// Registry conditions of script lines and registry string reading.

#include "engine/VersionCompare.h"

#include <string>

class ScriptLine;

bool CheckRegistry(const ScriptLine& line);
bool ReadRegistryString(const std::wstring& path, const std::wstring& valueName, std::wstring& text);
