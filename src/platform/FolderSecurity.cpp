/*
 * Both calls ask the folder-security seam first. A reply from the seam is returned in place of the
 * real result, so a test can stand in for a descriptor without touching the object's security.
 */
#include "platform/FolderSecurity.h"

#include "platform/Seams.h"

#include <aclapi.h>

#include <optional>

DWORD ReadSecurityDescriptor(HANDLE object, SECURITY_INFORMATION what, UniqueLocalMemory& descriptor)
{
    PSECURITY_DESCRIPTOR read = nullptr;
    const DWORD error =
        ::GetSecurityInfo(object, SE_FILE_OBJECT, what, nullptr, nullptr, nullptr, nullptr, &read);
    if (error != ERROR_SUCCESS)
        return error;
    descriptor.Reset(read);
    // Only a descriptor that could be read for real is stood in for.
    if (const std::optional<DWORD> standIn = seams::ReadStandInDescriptor(object, descriptor))
        return *standIn;
    return ERROR_SUCCESS;
}

DWORD WriteProtectedDacl(HANDLE object, ACL* dacl)
{
    if (const std::optional<DWORD> standIn = seams::WriteStandInDacl(object, dacl))
        return *standIn;
    return ::SetSecurityInfo(object, SE_FILE_OBJECT,
                             DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                             nullptr, dacl, nullptr);
}
