#pragma once
// `write-registry-string` and `write-registry-dword`: one value below HKEY_CURRENT_USER, the key created
// when missing. Each marks its line "success" when the value is written.

#include <windows.h>

#include <string>

class ScriptLine;
struct SetupEngine;

void RunCommandWriteRegistryString(SetupEngine& engine, ScriptLine& line);
void RunCommandWriteRegistryDWORD(ScriptLine& line);

// The 32 bits of a decimal number: -1 gives 0xFFFFFFFF, and numbers up to 4294967295 are taken as they
// are; anything further out is held at the nearest signed 32-bit limit.
DWORD DwordFromDecimal(const std::wstring& text);
