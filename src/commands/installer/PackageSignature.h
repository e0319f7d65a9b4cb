#pragma once
// The Authenticode check of a package before it is installed.

#include <string>

enum class SignatureVerdict
{
    Install, // verified, or an outcome that only deserves a warning (unsigned, no signature service)
    Refuse,  // the file hash does not match, or the certificate is revoked or distrusted
};

// Verifies the package's signature and file hash through Windows Installer and logs the outcome.
SignatureVerdict CheckPackageSignature(const std::wstring& path);
