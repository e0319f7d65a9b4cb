#pragma once
// Walks the running processes (Toolhelp snapshot).

#include <windows.h>

#include <tlhelp32.h>

#include <functional>

// Calls `visit` for every process until it returns false. False when the snapshot cannot be taken or
// an error escaped from `visit` (logged under the category "Exception").
bool EnumerateProcesses(const std::function<bool(const PROCESSENTRY32W&)>& visit);
