#pragma once
// The checks and repairs of one folder's permissions: that the accounts added (by well-known SID) have
// full control over the folder and everything below it, and that the folder, or a file in it, is owned by
// the account this process runs as. A descriptor that cannot be read counts as bad: such a folder is the
// very one to repair.

#include "commands/permissions/AceList.h"

#include <string>
#include <vector>

// Well-known SIDs of the accounts that need full control; their names differ with the language of Windows.
inline constexpr wchar_t AdministratorsSid[] = L"S-1-5-32-544";
inline constexpr wchar_t LocalSystemSid[] = L"S-1-5-18";

struct AccountName
{
    std::wstring domain;
    std::wstring name;
    // domain\name, or the name alone when it holds a backslash itself or there is no domain.
    std::wstring Qualified() const;
};
// The account of a SID on this system; nothing found gives empty names.
AccountName LookupAccount(PSID sid);

class FolderPermissions
{
  public:
    FolderPermissions(std::wstring folder, std::wstring target);

    // True when the folder's volume keeps ACLs.
    bool ACLSSupported() const;
    // Adds the account of a SID in S-1-... form; false when the text is no SID.
    bool AddUser(const wchar_t* sidText);
    // True when every account has full control; marks each account good or bad.
    bool VerifyUserPermissions();
    // Gives every bad account full control and writes the DACL protected; false when it cannot.
    bool ResetUserPermissions();
    // True when the owner of the folder (or folder\target) is this process's user.
    bool VerifyOwner() const;
    // Runs takeown.exe over the folder tree; true when it exits with 0.
    bool TakeOwnership() const;

  private:
    struct Account
    {
        AccountName name;
        SidBytes sid;
        bool good = false;
    };

    std::wstring m_folder;
    std::wstring m_target;
    std::vector<Account> m_accounts;
};

// One Debug entry per ACE.
void LogAceList(const AceList& aces);

// The command line the owner repair runs (with the tool's own name first).
std::wstring TakeOwnershipCommandLine(const std::wstring& folder);
