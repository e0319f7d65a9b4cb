#pragma once
// The base logging key's "AlwaysAppend" value across a restart: the `reboot` command sets it so that the
// run after the restart appends to the same log, and start-up removes it once it has served.

#include <windows.h>

inline constexpr wchar_t AlwaysAppendValueName[] = L"AlwaysAppend";
inline constexpr DWORD AlwaysAppendAfterRestart = 2;

// Sets the value to 2 unless it already holds a non-zero DWORD.
void SetAlwaysAppendForRestart();
// Deletes the value when it holds 2 (logged under the start-up category "Module").
void RemoveAlwaysAppendAfterRestart();
