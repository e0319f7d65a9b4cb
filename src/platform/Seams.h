#pragma once
// Test seams: the few outcomes Wine cannot produce, or that must never happen to a test session. Each
// seam stands in front of the one call it replaces; its caller asks the seam first and makes the real
// call when the seam gives no value.
//
// These functions are declared here and defined twice, and `pavex_core` holds neither definition:
// - `NoSeams.cpp` (library `pavex_no_seams`), linked into the shipped PavexSetup.exe: no seam, every
//   function gives "no value" (or hands the real result back unchanged) and reads nothing;
// - `TestSeams.cpp` (library `pavex_test_seams`), linked only into the test build of the program
//   (build/src/seams/PavexSetup.exe) and into the unit tests: each seam is a PAVEX_SEAM_* environment
//   variable, and what the seam does when its variable is set is done there.
// src/CMakeLists.txt chooses the library per program (the target property PAVEX_TEST_SEAMS).

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>

namespace seams
{

// PAVEX_SEAM_REBOOT_LOG: a file path. Restarting Windows appends "ExitWindowsEx <flags> <reason>" there
// instead of calling ExitWindowsEx, which under Wine ends every process of the session at once. The
// result of the replaced call, or no value: call ExitWindowsEx.
std::optional<BOOL> Reboot(UINT flags, DWORD reason);

// PAVEX_SEAM_ELEVATION_CANCELLED: any value. Starting a program through the shell's elevation fails as
// when the user cancels the elevation prompt, which Wine never shows (`info.hInstApp`
// SE_ERR_ACCESSDENIED, last error ERROR_CANCELLED). The result of the replaced ShellExecuteExW, or no
// value: call ShellExecuteExW.
std::optional<BOOL> ElevatedStart(SHELLEXECUTEINFOW& info);

// PAVEX_SEAM_MSI_SIGNATURE and PAVEX_SEAM_MSI_INSTALL: a code (decimal, or hex with 0x) that replaces a
// successful result of MsiGetFileSignatureInformationW or MsiInstallProductW, for outcomes Wine never
// gives (a hash mismatch, a revoked certificate, 1618, 1625, 1641). The real call is still made and its
// result is passed in; a failed call keeps its own result, and a code of 0 is ignored, so no check can
// pass through a seam. The result to use.
HRESULT MsiSignatureResult(HRESULT realResult);
UINT MsiInstallResult(UINT realResult);

// PAVEX_SEAM_FOLDER_SECURITY: a file that stands in for the security descriptor of every file or folder
// the program reads or writes one for (Wine keeps no folder DACL); `object` is the handle the caller
// opened and checked. Reading replaces the descriptor just read from the object by the one of the
// file's SDDL text (text that is not SDDL fails the read); writing stores the stand-in's owner and the
// new DACL, protected, as SDDL, and fails as the file's write fails (a file another process holds open:
// a sharing violation). The Windows error code of the replaced read or write (ERROR_SUCCESS included),
// or no value: the real read's descriptor stands, and the real write is made.
std::optional<DWORD> ReadStandInDescriptor(HANDLE object, UniqueLocalMemory& descriptor);
std::optional<DWORD> WriteStandInDacl(HANDLE object, ACL* dacl);

} // namespace seams
