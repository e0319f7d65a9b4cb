/*
 * Answers whether the user, without this process's elevation, could open a file with given rights.
 * OpenUnelevatedToken picks the linked token of an elevated process, or else the process's own
 * token, and turns it into an impersonation token. The two access functions then run AccessCheck
 * of that token against a file's owner, group and DACL. Tokens passed to them should come from
 * OpenUnelevatedToken, because AccessCheck does not take a primary token.
 */
#include "platform/UnelevatedAccess.h"

#include <utility>
#include <vector>

namespace
{
// AccessCheck needs the owner and group as well as the DACL, so all three are read.
constexpr SECURITY_INFORMATION DescriptorParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// AccessCheck takes an impersonation token; the linked token of a process without the TCB privilege
// already is one, at identification level.
UniqueHandle AsImpersonationToken(UniqueHandle token)
{
    TOKEN_TYPE type = TokenPrimary;
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenType, &type, sizeof(type), &size))
        return {};
    // An impersonation token is handed back as it is, without a duplicate.
    if (type == TokenImpersonation)
        return token;
    UniqueHandle impersonation;
    // A primary token is duplicated at identification level, which is enough for AccessCheck.
    if (!::DuplicateToken(token.Get(), SecurityIdentification, impersonation.Put()))
        return {};
    return impersonation;
}
} // namespace

UniqueHandle OpenUnelevatedToken()
{
    UniqueHandle process;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, process.Put()))
        return {};
    TOKEN_ELEVATION_TYPE elevation = TokenElevationTypeDefault;
    DWORD size = 0;
    if (!::GetTokenInformation(process.Get(), TokenElevationType, &elevation, sizeof(elevation), &size))
        return {};
    // Default and limited tokens hold no elevated rights, so the process's own token already
    // answers for the user.
    if (elevation != TokenElevationTypeFull)
        return AsImpersonationToken(std::move(process));
    TOKEN_LINKED_TOKEN linked{};
    if (!::GetTokenInformation(process.Get(), TokenLinkedToken, &linked, sizeof(linked), &size))
        return {};
    // The wrapper takes ownership of the linked token handle that GetTokenInformation returned,
    // and closes it in every path.
    return AsImpersonationToken(UniqueHandle(linked.LinkedToken));
}

bool DescriptorGrantsFileAccess(PSECURITY_DESCRIPTOR descriptor, HANDLE token, DWORD access)
{
    // Maps generic rights in `access` to file rights, so callers may pass GENERIC_READ and the
    // like.
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privilegesLength = sizeof(privileges);
    DWORD granted = 0;
    BOOL status = FALSE;
    // Succeeds only when the call works, the check passes and every requested right is in the
    // granted mask.
    return ::AccessCheck(descriptor, token, access, &mapping, &privileges, &privilegesLength, &granted,
                         &status) &&
           status && (granted & access) == access;
}

bool TokenMayAccessFile(HANDLE token, HANDLE file, DWORD access)
{
    // Starts with 512 bytes and grows to the size Windows reports. Any other failure, or a
    // reported size no larger than the buffer, gives false instead of looping.
    std::vector<BYTE> descriptor(512);
    DWORD needed = 0;
    while (!::GetKernelObjectSecurity(file, DescriptorParts, descriptor.data(),
                                      static_cast<DWORD>(descriptor.size()), &needed))
    {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= descriptor.size())
            return false;
        descriptor.resize(needed);
    }
    return DescriptorGrantsFileAccess(descriptor.data(), token, access);
}
