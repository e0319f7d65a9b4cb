#pragma once
// Conditionals decided by the process itself (background mode, the bitness of Windows) and by a registry
// condition. Each returns true to enter its block, or marks its line "success" and returns false to skip
// it.

class ScriptLine;
struct SetupEngine;

bool RunCommandIfNotBackground(SetupEngine& engine, ScriptLine& line);
bool RunCommandIfOsIs32Bit(SetupEngine& engine, ScriptLine& line);
bool RunCommandIfOsIs64Bit(SetupEngine& engine, ScriptLine& line);
bool RunCommandIfRegistryCheck(ScriptLine& line);

// True when this 32-bit process runs under WOW64, that is on 64-bit Windows; false when the test fails.
bool IsRunningUnderWow64();
