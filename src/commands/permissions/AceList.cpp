/*
 * Copies a DACL's ACEs into byte vectors, reads the fields of one ACE that the rules need, builds
 * new access-allowed ACEs, and packs a list back into an ACL. The list keeps ACL order both ways:
 * ReadAceList preserves it, and BuildAcl appends each ACE at the end.
 */
#include "commands/permissions/AceList.h"

#include "platform/UniqueHandle.h"

#include <sddl.h>

#include <cstddef>
#include <cstring>

namespace
{
// Object ACEs carry flags and up to two GUIDs before their SID.
bool IsObjectAce(BYTE type)
{
    switch (type)
    {
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_OBJECT_ACE_TYPE:
    case SYSTEM_AUDIT_OBJECT_ACE_TYPE:
    case SYSTEM_ALARM_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
    case SYSTEM_AUDIT_CALLBACK_OBJECT_ACE_TYPE:
    case SYSTEM_ALARM_CALLBACK_OBJECT_ACE_TYPE:
        return true;
    default:
        return false;
    }
}

constexpr std::size_t MaskOffset = sizeof(ACE_HEADER);
// 8 bytes, the header plus the mask; in an object ACE the object-flags DWORD sits here instead of
// the SID.
constexpr std::size_t SidOffset = offsetof(ACCESS_ALLOWED_ACE, SidStart);
} // namespace

AceList ReadAceList(const ACL* dacl)
{
    AceList aces;
    if (dacl == nullptr)
        return aces;
    for (DWORD index = 0; index < dacl->AceCount; ++index)
    {
        void* ace = nullptr;
        if (!::GetAce(const_cast<ACL*>(dacl), index, &ace))
            break;
        const auto* bytes = static_cast<const BYTE*>(ace);
        // Each copy holds AceSize bytes, the whole ACE including its SID. A GetAce failure ends
        // the list with the ACEs read so far.
        aces.emplace_back(bytes, bytes + static_cast<const ACE_HEADER*>(ace)->AceSize);
    }
    return aces;
}

AceView ViewAce(const AceBytes& ace)
{
    AceView view;
    // An ACE too short for its header and mask yields a zero view with no SID.
    if (ace.size() < SidOffset)
        return view;
    const auto* header = reinterpret_cast<const ACE_HEADER*>(ace.data());
    view.type = header->AceType;
    view.flags = header->AceFlags;
    std::memcpy(&view.mask, ace.data() + MaskOffset, sizeof(view.mask));

    std::size_t sidOffset = SidOffset;
    if (IsObjectAce(view.type))
    {
        DWORD objectFlags = 0;
        std::memcpy(&objectFlags, ace.data() + SidOffset, sizeof(objectFlags));
        // With both GUIDs present, the SID starts at 8 + 4 + 16 + 16 = 44 bytes.
        sidOffset += sizeof(DWORD);
        if (objectFlags & ACE_OBJECT_TYPE_PRESENT)
            sidOffset += sizeof(GUID);
        if (objectFlags & ACE_INHERITED_OBJECT_TYPE_PRESENT)
            sidOffset += sizeof(GUID);
    }
    auto* const sid = const_cast<BYTE*>(ace.data()) + sidOffset;
    // The SID's 8-byte fixed part must fit before IsValidSid reads it, and the SID's full length
    // must then fit in the copy too.
    if (sidOffset + 8 <= ace.size() && ::IsValidSid(sid) && sidOffset + ::GetLengthSid(sid) <= ace.size())
        view.sid = sid;
    return view;
}

AceBytes AllowedAce(PSID sid, DWORD mask, BYTE flags)
{
    const DWORD sidLength = ::GetLengthSid(sid);
    // For example, a 12-byte SID gives a 20-byte ACE, the size recorded in the header's AceSize.
    AceBytes ace(SidOffset + sidLength);
    ACE_HEADER header{ACCESS_ALLOWED_ACE_TYPE, flags, static_cast<WORD>(ace.size())};
    std::memcpy(ace.data(), &header, sizeof(header));
    std::memcpy(ace.data() + MaskOffset, &mask, sizeof(mask));
    std::memcpy(ace.data() + SidOffset, sid, sidLength);
    return ace;
}

std::vector<DWORD> BuildAcl(const AceList& aces)
{
    std::size_t bytes = sizeof(ACL);
    bool objectAces = false;
    for (const AceBytes& ace : aces)
    {
        bytes += ace.size();
        objectAces = objectAces || IsObjectAce(reinterpret_cast<const ACE_HEADER*>(ace.data())->AceType);
    }
    // The size is the 8-byte ACL header plus every ACE, rounded up to whole DWORDs: two 20-byte
    // ACEs need 48 bytes, which is 12 DWORDs.
    std::vector<DWORD> acl((bytes + sizeof(DWORD) - 1) / sizeof(DWORD));
    // One object ACE switches the whole ACL to the directory-service revision.
    const DWORD revision = objectAces ? ACL_REVISION_DS : ACL_REVISION;
    ::InitializeAcl(AsAcl(acl), static_cast<DWORD>(acl.size() * sizeof(DWORD)), revision);
    for (const AceBytes& ace : aces)
        ::AddAce(AsAcl(acl), revision, MAXDWORD, const_cast<BYTE*>(ace.data()),
                 static_cast<DWORD>(ace.size()));
    return acl;
}

SidBytes CopySid(PSID sid)
{
    const auto* bytes = static_cast<const BYTE*>(sid);
    return SidBytes(bytes, bytes + ::GetLengthSid(sid));
}

std::wstring SidText(PSID sid)
{
    wchar_t* text = nullptr;
    if (sid == nullptr || !::ConvertSidToStringSidW(sid, &text))
        return std::wstring();
    // Frees the converted string on return, after the return value has been built from it.
    const UniqueLocalMemory memory(text);
    return text;
}
