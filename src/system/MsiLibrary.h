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

// MsiGetFileSignatureInformationW without a hash buffer; the certificate context is released at once.
// The signature seam may replace a verified result by the code it names.
HRESULT GetFileSignatureInformation(const wchar_t* path, DWORD flags);
// MsiInstallProductW; the install seam may replace a successful result by the code it names.
UINT InstallProduct(const wchar_t* packagePath, const wchar_t* commandLine);
UINT EnumRelatedProducts(const wchar_t* upgradeCode, DWORD index, wchar_t* productCode);
UINT GetProductInfo(const wchar_t* productCode, const wchar_t* property, wchar_t* buffer, DWORD* size);
UINT ReinstallProduct(const wchar_t* productCode, DWORD reinstallMode);
UINT ConfigureProductEx(const wchar_t* productCode, int installLevel, INSTALLSTATE state,
                        const wchar_t* commandLine);
UINT EnableLog(DWORD logMode, const wchar_t* logFile, DWORD attributes);
} // namespace Msi
