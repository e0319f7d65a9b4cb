#pragma once
// Windows special folders and the special-folder variables (%ProgramFiles%, %WorkingDirectory%...)
// that script paths may start with.

#include "engine/SetupEngine.h"

#include <string>

// The folder of a CSIDL (no final backslash). On failure the temporary folder (with its final
// backslash) and false.
bool GetSpecialFolder(int csidl, std::wstring& folder);

// Replaces the variable at the very start of the path with the replacement, joined by one backslash.
// False (path unchanged) when the path does not start with it, or when the replacement is empty (logged).
bool RenderPath(std::wstring& path, const std::wstring& variable, const std::wstring& replacement);

// RenderPath with the folder of a CSIDL as the replacement.
bool RenderSpecialFolderPath(std::wstring& path, const std::wstring& variable, int csidl);

// Expands a leading special-folder variable: an exact entry of the engine's special folder table first,
// then the built-in variables. True when one was replaced. A path that starts with '%' but matches
// nothing is logged and sets the error flag.
bool MakeSpecialFolderPath(const SetupEngine& engine, std::wstring& path, bool& error);
