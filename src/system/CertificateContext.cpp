/*
 * Loads crypt32.dll from System32 once, on first use, and keeps it loaded until the process ends.
 * Each CertificateContext looks up the release function when it is constructed, so its destructor
 * can call it without checks.
 */
#include "system/CertificateContext.h"

#include "platform/SystemLibrary.h"
#include "reporting/Errors.h"

namespace
{
UniqueModule LoadCrypt32()
{
    UniqueModule module = LoadSystemLibrary(L"crypt32.dll");
    CHECK_LAST_ERROR(static_cast<bool>(module));
    return module;
}

HMODULE Crypt32Module()
{
    // A function-local static is initialised once. If LoadCrypt32 raises, the static stays
    // uninitialised and the next call tries again.
    static const UniqueModule module = LoadCrypt32();
    return module.Get();
}
} // namespace

CertificateContext::CertificateContext()
    : m_free(GetProcedure<FreeFunction>(Crypt32Module(), "CertFreeCertificateContext"))
{
    CHECK_LAST_ERROR(m_free != nullptr);
}

CertificateContext::~CertificateContext()
{
    m_free(m_context); // a null context too: the query's context is always handed back
}
