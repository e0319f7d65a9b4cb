/*
 * Decides from a DACL's ACE list whether an account has full control of a folder, and rewrites the
 * list to grant it. HasFullControl walks the account's ACEs in order and stops at the first deny
 * ACE, inherited full-control ACE, or full-control ACE that applies and propagates. Otherwise it
 * reports good only when it has found both a this-folder-only full-control ACE and a full-control
 * ACE for children. GiveFullControl drops every ACE of the account and puts two explicit allow
 * ACEs ahead of the inherited ones.
 */
#include "commands/permissions/DaclRules.h"

#include "logging/Log.h"

#include <algorithm>

namespace
{
constexpr char Category[] = "VerifyUserPermissions";

bool IsAccountsAce(const AceView& view, PSID account)
{
    // ACEs without a readable SID never match.
    return view.sid != nullptr && ::EqualSid(view.sid, account);
}

bool HasAllBits(DWORD mask, DWORD bits)
{
    return (mask & bits) == bits;
}
} // namespace

bool HasFullControl(const AceList& aces, PSID account, const std::wstring& accountName)
{
    LOG_INFO(Category, L"Checking %d ACE list entries for user '%s', SID '%s'.",
             static_cast<int>(aces.size()), accountName.c_str(), SidText(account).c_str());
    bool good = false;
    bool denied = false;
    bool thisFolderFull = false;
    bool childrenFull = false;
    for (const AceBytes& ace : aces)
    {
        const AceView view = ViewAce(ace);
        LOG_DEBUG(Category, L"Inspecting access control list for SID '%s':", SidText(view.sid).c_str());
        // Only ACEs naming the account's own SID count; ACEs for groups it belongs to are skipped.
        if (!IsAccountsAce(view, account))
            continue;
        LOG_INFO(Category, L"ACE found, Type: 0x%08X\nMasks: 0x%08X\nFlags: 0x%08X", view.type, view.mask,
                 view.flags);
        const bool fullControl = HasAllBits(view.mask, FullControlMask);
        const BYTE inheritance = view.flags & LowInheritanceBits;
        if (view.type & ACCESS_DENIED_ACE_TYPE)
        {
            LOG_ERROR(Category, L"ACE is Deny type, presumed bad.");
            denied = true;
            break;
        }
        if (fullControl && (view.flags & INHERITED_ACE))
        {
            LOG_INFO(Category, L"ACE is inherited, has FILE_ALL_ACCESS permission, presumed good.");
            good = true;
            break;
        }
        if (fullControl && inheritance == AppliesAndPropagates)
        {
            LOG_INFO(Category, L"ACE has FILE_ALL_ACCESS permission, is not inherited but applies to and "
                               L"propagates to objects and containers, presumed good.");
            good = true;
            break;
        }
        // Every flag must be clear here, not only the inheritance bits.
        if (fullControl && view.flags == 0)
        {
            LOG_INFO(Category, L"ACE has FILE_ALL_ACCESS permission for this folder only.");
            thisFolderFull = true;
        }
        else if (!fullControl && HasAllBits(view.mask, ChildrenFullControlMask) &&
                 inheritance == AppliesAndPropagates)
        {
            LOG_INFO(Category, L"ACE has GENERIC_ALL permission for child folders.");
            childrenFull = true;
        }
    }
    // A deny ACE decides, even after allow ACEs that together would give full control.
    if (!denied && thisFolderFull && childrenFull)
    {
        LOG_INFO(Category, L"Permission good for this folder and child folders.");
        good = true;
    }
    LOG_INFO(Category, L"Permissions for '%s': %s", accountName.c_str(), good ? L"good" : L"bad");
    return good;
}

void GiveFullControl(AceList& aces, PSID account)
{
    // The account's deny and inherited ACEs are removed as well, so the list ends up with only the
    // two new entries for the account.
    std::erase_if(aces, [account](const AceBytes& ace) { return IsAccountsAce(ViewAce(ace), account); });
    const auto firstInherited =
        std::find_if(aces.begin(), aces.end(),
                     [](const AceBytes& ace) { return (ViewAce(ace).flags & INHERITED_ACE) != 0; });
    const AceBytes added[] = {AllowedAce(account, FullControlMask, 0),
                              AllowedAce(account, ChildrenFullControlMask, ChildrenOnly)};
    // The new ACEs go before the first inherited one, or at the end when there is no inherited
    // ACE.
    aces.insert(firstInherited, std::begin(added), std::end(added));
}
