#pragma once
// Reading and writing the security descriptor of an open file or folder: the only calls of the folder
// permission check that touch the file system's security. A test build may stand in for them
// (the folder-security seam of platform/Seams.h); the object is always one the caller opened and checked.

#include "platform/UniqueHandle.h"

#include <windows.h>

// The parts of the descriptor named by `what` (OWNER_SECURITY_INFORMATION, DACL_SECURITY_INFORMATION),
// self-relative. The handle needs READ_CONTROL. ERROR_SUCCESS or the Windows error code.
DWORD ReadSecurityDescriptor(HANDLE object, SECURITY_INFORMATION what, UniqueLocalMemory& descriptor);

// Writes the DACL protected from inheritance. The handle needs WRITE_DAC. ERROR_SUCCESS or the Windows
// error code.
DWORD WriteProtectedDacl(HANDLE object, ACL* dacl);
