/*
 * Matches a script registry path against the root prefixes in table order, case-sensitively; the
 * first match sets the root, the prefix as written and the remaining text as subkey.
 */
#include "engine/RegistryPath.h"

#include <array>
#include <string_view>

namespace
{
struct RootPrefix
{
    std::wstring_view prefix;
    HKEY root;
};

// Five-character prefixes first, so that "HKU\" is only tried when none of them matched.
const std::array<RootPrefix, 5> RootPrefixes{{
    {L"HKCR\\", HKEY_CLASSES_ROOT},
    {L"HKCU\\", HKEY_CURRENT_USER},
    {L"HKLM\\", HKEY_LOCAL_MACHINE},
    {L"HKCC\\", HKEY_CURRENT_CONFIG},
    {L"HKU\\", HKEY_USERS},
}};
} // namespace

bool SplitRegistryPath(const std::wstring& path, RegistryPath& result)
{
    for (const RootPrefix& entry : RootPrefixes)
    {
        if (std::wstring_view(path).starts_with(entry.prefix))
        {
            result.root = entry.root;
            result.prefix = entry.prefix;
            // For example "HKLM\Software\X" gives the subkey "Software\X".
            result.subkey = path.substr(entry.prefix.size());
            return true;
        }
    }
    return false;
}
