#pragma once
// A certificate context handed out by Windows, released through crypt32 from System32 (never imported).

#include <windows.h>

#include <wincrypt.h>

class CertificateContext
{
  public:
    // Finds CertFreeCertificateContext first (raises when it cannot), so the release cannot fail later.
    CertificateContext();
    ~CertificateContext();
    CertificateContext(const CertificateContext&) = delete;
    CertificateContext& operator=(const CertificateContext&) = delete;

    // The out-parameter for a call that hands out a context.
    PCCERT_CONTEXT* Receive() { return &m_context; }

  private:
    using FreeFunction = decltype(&::CertFreeCertificateContext);
    FreeFunction m_free;
    PCCERT_CONTEXT m_context = nullptr;
};
