#pragma once
// The program file of an `execute` line with a pinned digest: held open from the check until its process
// exists, and started by the path of the held file itself, so the bytes checked are the bytes that run.

#include "platform/UniqueHandle.h"

#include <optional>
#include <string>

struct HeldProgram
{
    UniqueFileHandle file; // read only; nobody may write, rename or delete the file while it is held
    std::wstring path;     // the held file's full path, links resolved: what the process is created from
};

// Opens the program file without write or delete sharing; empty, after an Error, when it cannot be opened
// or its path cannot be read back through the handle.
std::optional<HeldProgram> HoldProgramFile(const std::wstring& programFile, const char* category);
