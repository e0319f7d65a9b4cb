#pragma once
// Starting a program through the shell's "runas" verb, which asks the user for administrator rights.

#include "platform/UniqueHandle.h"

#include <string>

// The started process, or an empty handle when the shell did not start it (the user cancelled the
// elevation prompt, or the start failed: both logged).
UniqueHandle ExecuteElevated(const std::wstring& file, const std::wstring& parameters);
