#include "ui/Messages.h"

HMODULE ResourceModule()
{
    // The resources are linked into the executable itself.
    return GetModuleHandleW(nullptr);
}
