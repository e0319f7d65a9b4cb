#pragma once
// `set-event`: wakes a program that waits on a named cross-process event. The waiting program owns three
// objects named after the event name N, all in the Local\ namespace:
//   mutex          "CrossProcessMutex:Memory:Event:N", guarding the shared memory;
//   shared memory  "CrossProcessMemory:Event:N", 20 bytes; bytes 4-19 hold the GUID of its current event;
//   event          "CrossProcessEvent:{GUID}", manual reset, the GUID in upper-case braced text.
// This side takes the mutex, writes a new GUID for the waiter's next wait, releases the mutex and only
// then sets the event of the old GUID. Every failure is logged; the command always succeeds.

#include <windows.h>

#include <string>

class ScriptLine;

inline constexpr DWORD CrossProcessMutexWaitMs = 30000;

void RunCommandSetEvent(ScriptLine& line);

// The work of the command with a bound on the wait for the waiter's mutex: a hung or crashed waiter never
// hangs setup, and the mutex is released on every path once it was taken.
void SignalCrossProcessEvent(const std::wstring& eventName, DWORD mutexWaitMs);

std::wstring CrossProcessMutexName(const std::wstring& eventName);
std::wstring CrossProcessMemoryName(const std::wstring& eventName);
std::wstring CrossProcessEventName(const GUID& guid);
inline constexpr DWORD CrossProcessMemoryBytes = 20;
inline constexpr DWORD CrossProcessGuidOffset = 4;
