#pragma once
// The script checker's command line: PavexCheck [--journal] FILE... or PavexCheck --reference.

#include <span>
#include <string>

// Runs the checker and appends what it prints to output; returns the exit code (0 clean, 1 warnings,
// 2 errors or a wrong command line).
int RunPavexCheck(std::span<const std::wstring> arguments, std::wstring& output);
