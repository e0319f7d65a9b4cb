#pragma once
// The property string handed to Windows Installer by install and uninstall: the script's command line
// and the embedded language transform.

#include <string>

class ScriptLine;
struct SetupEngine;

// The transform of the UI language, or the line's own choice when it has `transform-langid`.
std::wstring ChooseTransform(const SetupEngine& engine, const ScriptLine& line);

// The command line with " TRANSFORMS=:" and the embedded transform appended; unchanged without one.
std::wstring AppendTransform(const std::wstring& commandLine, const std::wstring& transform);
