#pragma once
// Reading and writing the security descriptor of a file or folder: the only calls of the folder
// permission check that touch the file system's security, so that a test can stand in for them
// (seams::FolderSecurityFile).

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <string>

// The parts of the descriptor named by `what` (OWNER_SECURITY_INFORMATION, DACL_SECURITY_INFORMATION),
// self-relative. ERROR_SUCCESS or the Windows error code.
DWORD ReadSecurityDescriptor(const std::wstring& path, SECURITY_INFORMATION what,
                             UniqueLocalMemory& descriptor);

// Writes the DACL protected from inheritance. ERROR_SUCCESS or the Windows error code.
DWORD WriteProtectedDacl(const std::wstring& path, ACL* dacl);
