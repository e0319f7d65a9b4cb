#pragma once
// Walks the running processes (Toolhelp snapshot).

#include <windows.h>

#include <tlhelp32.h>

#include <functional>
#include <string>

// Calls `visit` for every process until it returns false. False when the snapshot cannot be taken or
// an error escaped from `visit` (logged under the category "Exception").
bool EnumerateProcesses(const std::function<bool(const PROCESSENTRY32W&)>& visit);

// True when the process's executable name is `name` in full, without regard to case.
bool IsProcessNamed(const PROCESSENTRY32W& entry, const std::wstring& name);
