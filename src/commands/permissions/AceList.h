#pragma once
// A DACL as a list of ACE copies, which the permission repair edits and turns back into an ACL.

#include <windows.h>

#include <string>
#include <vector>

using AceBytes = std::vector<BYTE>;
using AceList = std::vector<AceBytes>;
using SidBytes = std::vector<BYTE>;

// The ACEs of a DACL in order; a null DACL has none.
AceList ReadAceList(const ACL* dacl);

// The parts of an ACE the rules look at. `sid` is null for an ACE type that carries none.
struct AceView
{
    BYTE type = 0;
    BYTE flags = 0;
    DWORD mask = 0;
    PSID sid = nullptr;
};
AceView ViewAce(const AceBytes& ace);

// An access-allowed ACE.
AceBytes AllowedAce(PSID sid, DWORD mask, BYTE flags);

// An ACL holding the ACEs in order (as bytes, DWORD aligned).
std::vector<DWORD> BuildAcl(const AceList& aces);
inline ACL* AsAcl(std::vector<DWORD>& acl)
{
    return reinterpret_cast<ACL*>(acl.data());
}

SidBytes CopySid(PSID sid);
// S-1-... text, or empty.
std::wstring SidText(PSID sid);
