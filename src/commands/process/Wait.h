#pragma once
// The `wait` command: sleeps for some seconds, or waits for processes named by ID or by executable name
// to end, terminating each after its life span.

#include <windows.h>

#include <set>
#include <string>

class ScriptLine;

void RunCommandWait(ScriptLine& line);

// The first running process whose executable name equals name (ignoring case) and whose ID is not in
// passOver; 0 when there is none. enumerated is false when the processes could not be listed.
DWORD FindProcessByName(const std::wstring& name, const std::set<DWORD>& passOver, bool& enumerated);
