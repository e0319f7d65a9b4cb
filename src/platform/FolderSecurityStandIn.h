#pragma once
// The test stand-in for a folder's security descriptor, which Wine does not keep: a file of SDDL text
// named by seams::FolderSecurityFile() stands for the descriptor of every file or folder the program
// reads or writes one for. Both hooks are reached only through an object the caller opened and checked;
// they return nothing when no stand-in is set, and the real call is made.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <optional>

namespace seams
{

// Replaces a descriptor just read from the object by the stand-in's (text that is no SDDL fails the read).
std::optional<DWORD> ReadStandInDescriptor(HANDLE object, UniqueLocalMemory& descriptor);

// Writes the DACL, protected, to the stand-in in place of the object; fails as the file's write fails (a
// file another process holds open: a sharing violation).
std::optional<DWORD> WriteStandInDacl(HANDLE object, ACL* dacl);

} // namespace seams
