#pragma once
// Windows Installer functions, taken from msi.dll in System32 (never imported). The DLL is loaded on
// first use and kept for the life of the process; a missing DLL or function should not happen and raises.

#include "platform/SystemLibrary.h"

#include <windows.h>

#include <msi.h>

// msi.dll, loaded on first use.
HMODULE MsiModule();

// The address of the named msi.dll function; raises when it cannot be found.
FARPROC MsiProcedureAddress(const char* name);

// The named msi.dll function as its own pointer type, e.g. MsiProcedure<decltype(&::MsiEnableLogW)>(...).
template <typename FunctionPointer> FunctionPointer MsiProcedure(const char* name)
{
    return ProcedureAs<FunctionPointer>(MsiProcedureAddress(name));
}

namespace Msi
{
INSTALLUILEVEL SetInternalUI(INSTALLUILEVEL level, HWND* window);
} // namespace Msi
