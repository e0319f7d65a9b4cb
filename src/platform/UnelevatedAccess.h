#pragma once
// What the user could do without the administrator rights of this process: the access check of a file
// against the token of the same logon without elevation (the linked token of an elevated process).

#include "platform/UniqueHandle.h"

#include <windows.h>

// A token for access checks: the unelevated twin of this process's token when the process is elevated,
// else the process's own (it has no rights beyond the user's); empty when neither can be opened.
UniqueHandle OpenUnelevatedToken();

// True when `descriptor` grants `token` (from OpenUnelevatedToken) every file right in `access`.
bool DescriptorGrantsFileAccess(PSECURITY_DESCRIPTOR descriptor, HANDLE token, DWORD access);

// The same with the descriptor of an open file; the handle needs READ_CONTROL.
bool TokenMayAccessFile(HANDLE token, HANDLE file, DWORD access);
