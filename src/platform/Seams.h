#pragma once
// Test seams: the few outcomes Wine cannot produce, or that must never happen to a test session.
// Each seam is one environment variable, read where the one call it replaces is made. Without the
// variable the program calls Windows as usual.

#include <optional>
#include <string>

namespace seams
{

// PAVEX_SEAM_REBOOT_LOG: a file path. Restarting Windows appends a line there instead of calling
// ExitWindowsEx, which under Wine ends every process of the session at once.
std::optional<std::wstring> RebootLogFile();

// PAVEX_SEAM_ELEVATION_CANCELLED: any value. Starting a program through the shell's elevation fails as
// when the user cancels the elevation prompt, which Wine never shows.
bool ElevationPromptCancelled();
// PAVEX_SEAM_MSI_SIGNATURE and PAVEX_SEAM_MSI_INSTALL: a code (decimal, or hex with 0x) that replaces a
// successful result of MsiGetFileSignatureInformationW or MsiInstallProductW, for outcomes Wine never
// gives (a hash mismatch, a revoked certificate, 1618, 1625, 1641, 3010). The real call is still made;
// a failed call keeps its own result, and a code of 0 is ignored, so no check can pass through a seam.
std::optional<unsigned long> MsiSignatureResult();
std::optional<unsigned long> MsiInstallResult();

} // namespace seams

namespace seams
{

// PAVEX_SEAM_FOLDER_SECURITY: a file that stands in for the security descriptor of every folder the
// program reads or writes one for (Wine keeps no folder DACL). Reading gives the SDDL text of the file
// (text that is not SDDL fails the read); writing stores the new descriptor there as SDDL, and fails
// as the file's write fails (a file another process holds open: a sharing violation).
std::optional<std::wstring> FolderSecurityFile();

} // namespace seams
