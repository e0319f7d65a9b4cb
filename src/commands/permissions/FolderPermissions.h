#pragma once
// The checks and repairs of one folder's permissions: that the accounts added (by well-known SID) have
// full control over the folder and everything below it, and that the folder, or a file in it, is owned by
// the account this process runs as (or by the Administrators group, as an elevated repair leaves it). A
// descriptor that cannot be read counts as bad: such a folder is the very one to repair. Every read and
// write goes through the checked, open folder; only takeown.exe gets the folder by its name.

#include "commands/permissions/AceList.h"
#include "commands/permissions/JudgedFolder.h"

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
    // `folder` names the folder in the log, as the script gave it; the checked folder outlives this object.
    FolderPermissions(const JudgedFolder& checked, std::wstring folder, std::wstring target);

    // True when the folder's volume keeps ACLs.
    bool ACLSSupported() const;
    // Adds the account of a SID in S-1-... form; false when the text is no SID.
    bool AddUser(const wchar_t* sidText);
    // True when every account has full control; marks each account good or bad.
    bool VerifyUserPermissions();
    // Gives every bad account full control and writes the DACL protected; false when it cannot.
    bool ResetUserPermissions();
    // True when the owner of the folder (or folder\target) is this process's user or the Administrators
    // group.
    bool VerifyOwner() const;
    // Runs takeown.exe over the folder tree, by the folder's final path; true when it exits with 0. With
    // `toAdministrators` ownership goes to the Administrators group (/A), not to this process's user.
    bool TakeOwnership(bool toAdministrators) const;

  private:
    struct Account
    {
        AccountName name;
        SidBytes sid;
        bool good = false;
    };

    const JudgedFolder& m_checked;
    std::wstring m_folder;
    std::wstring m_target;
    std::vector<Account> m_accounts;
};

// One Debug entry per ACE.
void LogAceList(const AceList& aces);

// The command line the owner repair runs (with the tool's own name first).
std::wstring TakeOwnershipCommandLine(const std::wstring& folder, bool toAdministrators);
