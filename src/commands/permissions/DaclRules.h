#pragma once
// The decisions about a folder's DACL, made on the ACE list alone so that they can be checked on any
// descriptor: does an account have full control over the folder and everything below it, and what does
// the repair write for an account that has not.

#include "commands/permissions/AceList.h"

#include <string>

inline constexpr DWORD FullControlMask = FILE_ALL_ACCESS; // 0x001F01FF
inline constexpr DWORD ChildrenFullControlMask = GENERIC_ALL;
inline constexpr BYTE AppliesAndPropagates = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE; // of the low 3 bits
inline constexpr BYTE LowInheritanceBits =
    OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | NO_PROPAGATE_INHERIT_ACE;
inline constexpr BYTE ChildrenOnly = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE;

// True when the ACEs give the account full control of the folder and its children: the first of its ACEs
// that decides wins (a deny ACE: no, whatever came before it; inherited full control, or full control that
// applies to and propagates to objects and containers: yes); otherwise full control of this folder only
// together with GENERIC_ALL for the children. `accountName` names the account in the log.
bool HasFullControl(const AceList& aces, PSID account, const std::wstring& accountName);

// The repair for one account: every ACE of its SID goes, and two allow ACEs come in their place, full
// control of this folder only and GENERIC_ALL for the children only. The new ACEs stand after the other
// explicit ACEs and before the inherited ones, so the list stays in canonical order.
void GiveFullControl(AceList& aces, PSID account);
