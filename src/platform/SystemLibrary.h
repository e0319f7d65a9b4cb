#pragma once
// Loading DLLs that are not Known DLLs: always from System32, never from the program's folder or the
// current folder, so a DLL planted beside the program is never loaded in their place.

#include "platform/UniqueHandle.h"

#include <windows.h>

// Limits the default DLL search of the whole process to System32. The process entry calls it first.
bool RestrictDllSearchToSystem32();

// Loads the named DLL from System32 only. Empty when it cannot be loaded (the last error tells why).
UniqueModule LoadSystemLibrary(const wchar_t* name);

// A procedure address as the function's own pointer type.
template <typename FunctionPointer> FunctionPointer ProcedureAs(FARPROC address)
{
    // void (*)() converts to any function pointer type without a cast warning.
    return reinterpret_cast<FunctionPointer>(reinterpret_cast<void (*)()>(address));
}

// GetProcAddress with the function's own pointer type, e.g.
// GetProcedure<decltype(&::MsiSetInternalUI)>(module, "MsiSetInternalUI"). Null when absent.
template <typename FunctionPointer> FunctionPointer GetProcedure(HMODULE module, const char* name)
{
    return ProcedureAs<FunctionPointer>(::GetProcAddress(module, name));
}
