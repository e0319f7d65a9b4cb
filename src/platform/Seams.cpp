/*
 * Defines the seam functions that read PAVEX_SEAM_* environment variables. Text variables go
 * through Variable, and numeric codes go through NonZeroCode, which treats a zero or unreadable
 * code as unset.
 */
#include "platform/Seams.h"

#include <windows.h>

#include <cwchar>

namespace seams
{
namespace
{

std::optional<std::wstring> Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
    // A return of 0 means the variable is unset or empty. A return above MAX_PATH is the size
    // needed for a longer value, which is refused rather than truncated.
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    return std::wstring(value, length);
}

std::optional<unsigned long> NonZeroCode(const wchar_t* name)
{
    const std::optional<std::wstring> text = Variable(name);
    if (!text)
        return std::nullopt;
    // Base 0 reads "1625" as decimal, "0x659" as hexadecimal (also 1625) and a leading 0 as octal.
    // Text with no number gives 0 and thus no code.
    const unsigned long code = wcstoul(text->c_str(), nullptr, 0);
    if (code == 0)
        return std::nullopt;
    return code;
}

} // namespace

std::optional<std::wstring> RebootLogFile()
{
    return Variable(L"PAVEX_SEAM_REBOOT_LOG");
}

bool ElevationPromptCancelled()
{
    return Variable(L"PAVEX_SEAM_ELEVATION_CANCELLED").has_value();
}

std::optional<unsigned long> MsiSignatureResult()
{
    return NonZeroCode(L"PAVEX_SEAM_MSI_SIGNATURE");
}

std::optional<unsigned long> MsiInstallResult()
{
    return NonZeroCode(L"PAVEX_SEAM_MSI_INSTALL");
}

} // namespace seams

namespace seams
{

std::optional<std::wstring> FolderSecurityFile()
{
    return Variable(L"PAVEX_SEAM_FOLDER_SECURITY");
}

} // namespace seams
