/*
 * Decides whether the process has administrator rights by asking Windows whether its token would
 * pass a security descriptor that grants access to the Administrators group alone.
 * AccessCheckAsAdministrator builds that descriptor and runs the check, logging and returning
 * false at the first step that fails. IsProcessElevated turns any exception into false and logs
 * the answer.
 */
#include "system/ProcessElevation.h"

#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace
{

constexpr char Category[] = "IsProcessElevated";

void LogFailure(Utf8WideFormat format)
{
    // GetLastError is read only when the error will be logged. It must be read before any other
    // call, so callers invoke this right after the failing function.
    if (IsLogEnabled(SeverityError))
    {
        const DWORD error = GetLastError();
        PAVEX_LOG_FORMAT(SeverityError, Category, format, error,
                         FormatSystemMessage(error, nullptr, 0).c_str());
    }
}

struct SidDeleter
{
    void operator()(PSID sid) const { FreeSid(sid); }
};

bool AccessCheckAsAdministrator()
{
    UniqueHandle token;
    // The thread's token comes first, so an impersonating thread is judged by whom it
    // impersonates. ERROR_NO_TOKEN means it impersonates nobody, and the process token is used
    // instead.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_DUPLICATE | TOKEN_QUERY, TRUE, token.Put()))
    {
        if (GetLastError() != ERROR_NO_TOKEN ||
            !OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, token.Put()))
        {
            LogFailure(LogFormatLiteral<
                       L"Failed to retrieve an access token. OpenProcessToken set last error 0x%X, '%s'.">());
            return false;
        }
    }

    UniqueHandle impersonation;
    // AccessCheck takes only an impersonation token, so the token is copied at impersonation
    // level.
    if (!DuplicateToken(token.Get(), SecurityImpersonation, impersonation.Put()))
    {
        LogFailure(LogFormatLiteral<L"DuplicateToken failed with 0x%X, '%s'.">());
        return false;
    }

    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID rawSid = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                  0, 0, 0, 0, &rawSid))
    {
        LogFailure(LogFormatLiteral<L"AllocateAndInitializeSid failed with 0x%X, '%s'.">());
        return false;
    }
    const std::unique_ptr<void, SidDeleter> administrators(rawSid);

    SECURITY_DESCRIPTOR descriptor{};
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION))
    {
        LogFailure(LogFormatLiteral<L"InitializeSecurityDescriptor failed with 0x%X, '%s'.">());
        return false;
    }
    const DWORD aclSize = GetLengthSid(administrators.get()) + 16;
    std::vector<BYTE> aclBuffer(aclSize + sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE)); // ample room
    auto* acl = reinterpret_cast<PACL>(aclBuffer.data());
    // Private rights bits that mean something only to this check: bit 0 is read, bit 1 is write.
    constexpr DWORD kAccessRead = 1;
    constexpr DWORD kAccessWrite = 2;
    if (!InitializeAcl(acl, static_cast<DWORD>(aclBuffer.size()), ACL_REVISION2))
    {
        LogFailure(LogFormatLiteral<L"InitializeAcl failed with 0x%X, '%s'.">());
        return false;
    }
    if (!AddAccessAllowedAce(acl, ACL_REVISION2, kAccessRead | kAccessWrite, administrators.get()))
    {
        LogFailure(LogFormatLiteral<L"AddAccessAllowedAce failed with 0x%X, '%s'.">());
        return false;
    }
    if (!SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
    {
        LogFailure(LogFormatLiteral<L"SetSecurityDescriptorDacl failed with 0x%X, '%s'.">());
        return false;
    }
    // AccessCheck refuses a descriptor without an owner and a group, so both are set to the
    // Administrators SID.
    SetSecurityDescriptorGroup(&descriptor, administrators.get(), FALSE);
    SetSecurityDescriptorOwner(&descriptor, administrators.get(), FALSE);
    if (!IsValidSecurityDescriptor(&descriptor))
    {
        LogFailure(LogFormatLiteral<L"IsValidSecurityDescriptor failed with 0x%X, '%s'.">());
        return false;
    }

    // Maps generic read to bit 0, generic write to bit 1 and generic all to both; execute maps to
    // nothing.
    GENERIC_MAPPING mapping{kAccessRead, kAccessWrite, 0, kAccessRead | kAccessWrite};
    PRIVILEGE_SET privileges{};
    DWORD privilegesLength = sizeof(privileges);
    DWORD granted = 0;
    BOOL status = FALSE;
    if (!AccessCheck(&descriptor, impersonation.Get(), kAccessRead, &mapping, &privileges, &privilegesLength,
                     &granted, &status))
    {
        LogFailure(LogFormatLiteral<L"AccessCheck failed with 0x%X, '%s'.">());
        return false;
    }
    // status is TRUE only when read was granted, which needs an enabled Administrators group in
    // the token. A UAC-filtered token carries that group as deny-only and gets FALSE.
    return status == TRUE;
}

} // namespace

bool IsProcessElevated()
{
    bool elevated = false;
    try
    {
        elevated = AccessCheckAsAdministrator();
    }
    catch (...)
    {
        // Any exception, such as a failed allocation of the ACL buffer, counts as not elevated.
        elevated = false;
    }
    LOG_INFO(Category, L"Process is %selevated.", elevated ? L"" : L"not ");
    return elevated;
}
