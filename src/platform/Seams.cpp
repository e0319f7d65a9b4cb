#include "platform/Seams.h"

#include <windows.h>

namespace seams
{
namespace
{

std::optional<std::wstring> Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    return std::wstring(value, length);
}

} // namespace

std::optional<std::wstring> RebootLogFile()
{
    return Variable(L"PAVEX_SEAM_REBOOT_LOG");
}

} // namespace seams

namespace seams
{

std::optional<std::wstring> FolderSecurityFile()
{
    return Variable(L"PAVEX_SEAM_FOLDER_SECURITY");
}

} // namespace seams
