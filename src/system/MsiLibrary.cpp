/*
 * Calls the Windows Installer functions the program uses through msi.dll loaded at run time rather
 * than imported. MsiModule loads the DLL once and keeps it. Each wrapper looks up its own function
 * on its first call and keeps the typed pointer in a function-local static, so later calls go
 * straight to the DLL. A failed load or lookup raises and leaves the static unset, so the next
 * call tries again. The signature and install wrappers pass their result through a seam before
 * returning it.
 */
#include "system/MsiLibrary.h"

#include "system/CertificateContext.h"
#include "system/ComApartment.h"
#include "platform/Seams.h"
#include "reporting/Errors.h"

namespace
{
UniqueModule LoadMsi()
{
    // Windows Installer runs in the program's apartment, as it did when COM was entered at start-up.
    EnterComApartment();
    UniqueModule module = LoadSystemLibrary(L"msi.dll");
    CHECK_LAST_ERROR(static_cast<bool>(module));
    return module;
}
} // namespace

HMODULE MsiModule()
{
    // A failed load raises out of the initialiser, so the next call tries again.
    static const UniqueModule module = LoadMsi();
    // The module stays loaded until the process ends; callers get the handle without owning it.
    return module.Get();
}

FARPROC MsiProcedureAddress(const char* name)
{
    const FARPROC address = ::GetProcAddress(MsiModule(), name);
    // CHECK_LAST_ERROR raises when msi.dll exports no function of that name, so this never returns
    // null.
    CHECK_LAST_ERROR(address != nullptr);
    return address;
}

namespace Msi
{
INSTALLUILEVEL SetInternalUI(INSTALLUILEVEL level, HWND* window)
{
    static const auto function = MsiProcedure<decltype(&::MsiSetInternalUI)>("MsiSetInternalUI");
    return function(level, window);
}

HRESULT GetFileSignatureInformation(const wchar_t* path, DWORD flags)
{
    static const auto function =
        MsiProcedure<decltype(&::MsiGetFileSignatureInformationW)>("MsiGetFileSignatureInformationW");
    // Receives the signer's certificate, which is not used here; it is not handed back to the
    // caller.
    CertificateContext certificate;
    // A seam only turns a verified signature into a failure, never the other way round.
    return seams::MsiSignatureResult(function(path, flags, certificate.Receive(), nullptr, nullptr));
}

UINT InstallProduct(const wchar_t* packagePath, const wchar_t* commandLine)
{
    static const auto function = MsiProcedure<decltype(&::MsiInstallProductW)>("MsiInstallProductW");
    return seams::MsiInstallResult(function(packagePath, commandLine));
}

UINT EnumRelatedProducts(const wchar_t* upgradeCode, DWORD index, wchar_t* productCode)
{
    static const auto function =
        MsiProcedure<decltype(&::MsiEnumRelatedProductsW)>("MsiEnumRelatedProductsW");
    // The second argument of MsiEnumRelatedProductsW is reserved and passed as zero.
    return function(upgradeCode, 0, index, productCode);
}

UINT GetProductInfo(const wchar_t* productCode, const wchar_t* property, wchar_t* buffer, DWORD* size)
{
    static const auto function = MsiProcedure<decltype(&::MsiGetProductInfoW)>("MsiGetProductInfoW");
    return function(productCode, property, buffer, size);
}

UINT ReinstallProduct(const wchar_t* productCode, DWORD reinstallMode)
{
    static const auto function = MsiProcedure<decltype(&::MsiReinstallProductW)>("MsiReinstallProductW");
    return function(productCode, reinstallMode);
}

UINT ConfigureProductEx(const wchar_t* productCode, int installLevel, INSTALLSTATE state,
                        const wchar_t* commandLine)
{
    static const auto function = MsiProcedure<decltype(&::MsiConfigureProductExW)>("MsiConfigureProductExW");
    return function(productCode, installLevel, state, commandLine);
}

UINT EnableLog(DWORD logMode, const wchar_t* logFile, DWORD attributes)
{
    static const auto function = MsiProcedure<decltype(&::MsiEnableLogW)>("MsiEnableLogW");
    return function(logMode, logFile, attributes);
}
} // namespace Msi
