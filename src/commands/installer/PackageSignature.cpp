/*
 * Asks Windows Installer for a package's signature and hash result, and turns each outcome into a
 * verdict with a log line. Only a hash mismatch or a revoked or explicitly distrusted certificate
 * refuses the package. An unsigned file, a missing signature service and any unexpected code still
 * install, each logged as a warning.
 */
#include "commands/installer/PackageSignature.h"

#include "logging/Log.h"
#include "system/MsiLibrary.h"

namespace
{
constexpr char Category[] = "RunCommandInstall";
// ERROR_FUNCTION_FAILED (the signature service is missing), raw or as an HRESULT.
constexpr HRESULT kFunctionFailedResult = static_cast<HRESULT>(0x80070000UL | ERROR_FUNCTION_FAILED);
} // namespace

SignatureVerdict CheckPackageSignature(const std::wstring& path)
{
    // MSI_INVALID_HASH_IS_FATAL makes a file whose hash does not match its signature come back as
    // an error code rather than success, and the TRUST_E_BAD_DIGEST case then refuses it.
    const HRESULT result = Msi::GetFileSignatureInformation(path.c_str(), MSI_INVALID_HASH_IS_FATAL);
    const wchar_t* file = path.c_str();
    switch (result)
    {
    case S_OK:
        LOG_INFO(Category, L"Verified digital signature and file hash of '%s'.", file);
        return SignatureVerdict::Install;
    case TRUST_E_BAD_DIGEST:
        LOG_ERROR(Category,
                  L"Installer file's file hash does not match that stored in its digital signature: '%s'.",
                  file);
        return SignatureVerdict::Refuse;
    // A certificate its authority has withdrawn, or one marked untrusted, vouches for nothing: such a
    // package is not installed with the rights setup may have.
    case CERT_E_REVOKED:
        LOG_ERROR(Category, L"Installer file is signed with a certificate which has been revoked: '%s'.",
                  file);
        return SignatureVerdict::Refuse;
    case TRUST_E_EXPLICIT_DISTRUST:
        LOG_ERROR(Category,
                  L"Installer file is signed with a certificate which is explicitly distrusted: '%s'.", file);
        return SignatureVerdict::Refuse;
    case TRUST_E_NOSIGNATURE:
        LOG_WARNING(Category, L"Installer file is not digitally signed, could not verify file hash: '%s'.",
                    file);
        return SignatureVerdict::Install;
    // The Win32 code and its HRESULT form (0x80070000 with the code in the low bits) both reach
    // this case.
    case ERROR_FUNCTION_FAILED:
    case kFunctionFailedResult:
        LOG_WARNING(
            Category,
            L"WinVerifyTrus is not installed on this system, could not verify digital signature and file "
            L"hash of '%s'.",
            file);
        return SignatureVerdict::Install;
    // Unknown codes are not refusals, so an unforeseen result of the check still lets the package
    // install; %X prints the HRESULT's bits as unsigned.
    default:
        LOG_WARNING(Category,
                    L"Unexpected result when verifying digital signature of '%s', return code is 0x%X.", file,
                    static_cast<unsigned>(result));
        return SignatureVerdict::Install;
    }
}
