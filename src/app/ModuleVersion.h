#pragma once
// The file version of a module, read from its own version resource (no version.dll needed).

#include <windows.h>

struct FileVersion
{
    WORD major = 0;
    WORD minor = 0;
    WORD patch = 0;
    WORD build = 0;
};

// All zero when the module has no version resource.
FileVersion ModuleFileVersion(HMODULE module);
