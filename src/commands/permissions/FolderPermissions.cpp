#include "commands/permissions/FolderPermissions.h"

#include "commands/permissions/DaclRules.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/FileExistence.h"
#include "platform/FinalPath.h"
#include "platform/FolderSecurity.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <sddl.h>
#include <shlobj.h>

#include <utility>

namespace
{
std::wstring MessageText(DWORD error)
{
    return FormatSystemMessage(error, nullptr, 0);
}

// The DACL's ACEs, or false with the error logged. A descriptor without a DACL, or with a null one,
// lets everyone do everything: `grantsAll`.
bool ReadDacl(HANDLE object, const std::wstring& folder, const char* category, AceList& aces, bool& grantsAll)
{
    UniqueLocalMemory descriptor;
    DWORD error = ReadSecurityDescriptor(object, DACL_SECURITY_INFORMATION, descriptor);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* dacl = nullptr;
    if (error == ERROR_SUCCESS && !::GetSecurityDescriptorDacl(descriptor.Get(), &present, &dacl, &defaulted))
        error = ::GetLastError();
    if (error != ERROR_SUCCESS)
    {
        LOG_ERROR(category, L"Error 0x%08x getting named security information for '%s': %s", error,
                  folder.c_str(), MessageText(error).c_str());
        return false;
    }
    grantsAll = !present || dacl == nullptr;
    aces = ReadAceList(grantsAll ? nullptr : dacl);
    return true;
}

// The user of this process's token, or false with the error logged.
bool ProcessUser(AccountName& user)
{
    constexpr char Category[] = "VerifyOwner";
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_QUERY_SOURCE | READ_CONTROL,
                            token.Put()))
    {
        const DWORD error = ::GetLastError();
        LOG_ERROR(Category, L"Error 0x%08x getting process token: %s", error, MessageText(error).c_str());
        return false;
    }
    DWORD bytes = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &bytes);
    std::vector<DWORD> buffer(bytes / sizeof(DWORD) + 1);
    if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(),
                               static_cast<DWORD>(buffer.size() * sizeof(DWORD)), &bytes))
    {
        const DWORD error = ::GetLastError();
        LOG_ERROR(Category, L"Error 0x%08x getting user: %s", error, MessageText(error).c_str());
        return false;
    }
    user = LookupAccount(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
    return true;
}
} // namespace

std::wstring AccountName::Qualified() const
{
    if (domain.empty() || name.find(L'\\') != std::wstring::npos)
        return name;
    return domain + L'\\' + name;
}

AccountName LookupAccount(PSID sid)
{
    wchar_t name[256] = {};
    wchar_t domain[256] = {};
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use{};
    if (sid == nullptr || !::LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use))
        return {};
    return {domain, name};
}

void LogAceList(const AceList& aces)
{
    if (!IsLogEnabled(SeverityDebug))
        return;
    for (const AceBytes& ace : aces)
    {
        const AceView view = ViewAce(ace);
        LOG_DEBUG("LogAceList", L"ACE found for SID '%s': Type: 0x%08X\nMasks: 0x%08X\nFlags: 0x%08X",
                  LookupAccount(view.sid).Qualified().c_str(), view.type, view.mask, view.flags);
    }
}

std::wstring TakeOwnershipCommandLine(const std::wstring& folder, bool toAdministrators)
{
    std::wstring path = folder;
    if (path.ends_with(L'\\'))
        path.pop_back();
    // /D N answers takeown's question about a subfolder it cannot list: nobody could in a hidden window.
    return L"takeown.exe /F \"" + path + L"\"" + (toAdministrators ? L" /A" : L"") + L" /R /D N";
}

FolderPermissions::FolderPermissions(const JudgedFolder& checked, std::wstring folder, std::wstring target)
    : m_checked(checked), m_folder(std::move(folder)), m_target(std::move(target))
{
}

bool FolderPermissions::ACLSSupported() const
{
    wchar_t root[MAX_PATH + 1] = {};
    if (!::GetVolumePathNameW(m_checked.FinalPath().c_str(), root, MAX_PATH))
        root[0] = L'\0';
    DWORD flags = 0;
    if (!::GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
    {
        const DWORD error = ::GetLastError();
        LOG_ERROR("ACLSSupported", L"Error 0x%08x getting volume information for '%s': %s", error,
                  m_folder.c_str(), MessageText(error).c_str());
        return false;
    }
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

bool FolderPermissions::AddUser(const wchar_t* sidText)
{
    PSID sid = nullptr;
    if (!::ConvertStringSidToSidW(sidText, &sid))
    {
        LOG_ERROR("AddUser", L"Failed to load SID account for user '%s'.", sidText);
        return false;
    }
    const UniqueLocalMemory sidMemory(sid);
    Account account{LookupAccount(sid), CopySid(sid), false};
    if (account.name.name.empty())
        account.name.name = sidText; // the SID still decides; only the log lacks a name
    LOG_INFO("RunCommandValidateFolderPermissions", L"Successfully loaded SID for account '%s'.",
             account.name.Qualified().c_str());
    m_accounts.push_back(std::move(account));
    return true;
}

bool FolderPermissions::VerifyUserPermissions()
{
    AceList aces;
    bool grantsAll = false;
    if (!ReadDacl(m_checked.Handle(), m_folder, "VerifyUserPermissions", aces, grantsAll))
    {
        for (Account& account : m_accounts)
            account.good = false;
        return false;
    }
    if (grantsAll)
    {
        // Writing a DACL for two accounts would take every other account's access away.
        LOG_INFO("VerifyUserPermissions", L"'%s' has no DACL: every account has full control.",
                 m_folder.c_str());
        for (Account& account : m_accounts)
            account.good = true;
        return true;
    }
    LogAceList(aces);
    bool allGood = true;
    for (Account& account : m_accounts)
    {
        account.good = HasFullControl(aces, account.sid.data(), account.name.Qualified());
        allGood = allGood && account.good;
    }
    return allGood;
}

bool FolderPermissions::ResetUserPermissions()
{
    constexpr char Category[] = "ResetUserPermissions";
    AceList aces;
    bool grantsAll = false;
    if (!ReadDacl(m_checked.Handle(), m_folder, Category, aces, grantsAll))
        return false;
    LOG_INFO(Category, L"Checking %d user accounts, replacing ACEs as necessary.",
             static_cast<int>(m_accounts.size()));
    for (Account& account : m_accounts)
    {
        if (account.good)
            continue;
        const wchar_t* const domain = account.name.domain.c_str();
        const wchar_t* const name = account.name.name.c_str();
        LOG_INFO(Category, L"Removing all ACEs for '%s\\%s' on '%s'.", domain, name, m_folder.c_str());
        LOG_INFO(Category,
                 L"Adding Full Control ACE (0x%08X) for '%s\\%s' on '%s' (doesn't propagate, 0x00000000).",
                 FullControlMask, domain, name, m_folder.c_str());
        LOG_INFO(Category,
                 L"Adding Full Control ACE (GENERIC_ALL, 0x%08X) for '%s\\%s' on '%s' (applies only to child "
                 L"folders, 0x08x).",
                 ChildrenFullControlMask, domain, name, m_folder.c_str());
        GiveFullControl(aces, account.sid.data());
        LogAceList(aces);

        std::vector<DWORD> dacl = BuildAcl(aces);
        const DWORD error = WriteProtectedDacl(m_checked.Handle(), AsAcl(dacl));
        if (error != ERROR_SUCCESS)
        {
            LOG_ERROR(Category, L"Error 0x%08x setting named security information for '%s': %s", error,
                      m_folder.c_str(), MessageText(error).c_str());
            return false;
        }
        LOG_INFO(Category, L"New DACL successfully set on '%s'.", m_folder.c_str());
    }
    return true;
}

bool FolderPermissions::VerifyOwner() const
{
    constexpr char Category[] = "VerifyOwner";
    const std::wstring checked = m_target.empty() ? m_folder : m_folder + L'\\' + m_target;
    // A target is opened as itself below the checked folder: a link there counts as no file.
    UniqueFileHandle target;
    if (!m_target.empty())
        target = OpenWithoutFollowing(m_checked.FinalPath() + L'\\' + m_target, READ_CONTROL);
    const DWORD targetAttributes = target ? AttributesOf(target.Get()) : INVALID_FILE_ATTRIBUTES;
    if (!m_target.empty() &&
        (targetAttributes == INVALID_FILE_ATTRIBUTES ||
         (targetAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0))
    {
        LOG_ERROR(Category, L"Target '%s' not found.", checked.c_str());
        return true;
    }

    UniqueLocalMemory descriptor;
    DWORD error = ReadSecurityDescriptor(target ? target.Get() : m_checked.Handle(),
                                         OWNER_SECURITY_INFORMATION, descriptor);
    if (error != ERROR_SUCCESS)
    {
        LOG_ERROR(Category, L"Error 0x%08x getting security descriptor for '%s': %s", error, m_folder.c_str(),
                  MessageText(error).c_str());
        return false;
    }
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(descriptor.Get(), &owner, &defaulted) || owner == nullptr)
    {
        error = owner == nullptr ? ERROR_INVALID_SECURITY_DESCR : ::GetLastError();
        LOG_ERROR(Category,
                  L"Error 0x%08x getting owner information for the security descriptor for '%s': %s", error,
                  m_folder.c_str(), MessageText(error).c_str());
        return false;
    }
    const AccountName fileOwner = LookupAccount(owner);
    LOG_INFO(
        Category,
        L"Checking ownership of install directory target '%s' Owner: Domain name: '%s', Account name: '%s'",
        checked.c_str(), fileOwner.domain.c_str(), fileOwner.name.c_str());
    // What an elevated repair leaves: takeown /A gives the folder to the group, which no standard user's
    // process can do.
    if (::IsWellKnownSid(owner, WinBuiltinAdministratorsSid))
    {
        LOG_INFO(Category, L"Install Directory is owned by the Administrators group.");
        return true;
    }

    AccountName processOwner;
    if (!ProcessUser(processOwner))
        return true;
    LOG_INFO(Category, L"Process owner: Domain name: '%s', Account name: '%s'", processOwner.domain.c_str(),
             processOwner.name.c_str());
    LOG_INFO(Category, L"File owner: Domain name: '%s', Account name: '%s'", fileOwner.domain.c_str(),
             fileOwner.name.c_str());
    // An owner without a name (an account that no longer exists) never matches.
    if (!fileOwner.name.empty() && fileOwner.domain == processOwner.domain &&
        fileOwner.name == processOwner.name)
    {
        LOG_INFO(Category, L"File and Process Domain name and Account names match.");
        return true;
    }
    LOG_ERROR(Category, L"File and Process Domain name and/or Account names don't match.");
    return false;
}

bool FolderPermissions::TakeOwnership(bool toAdministrators) const
{
    constexpr char Category[] = "TakeOwnership";
    std::wstring tool;
    GetSpecialFolder(CSIDL_SYSTEM, tool);
    tool += L"\\takeown.exe";
    if (!IsExistingFile(tool))
    {
        LOG_ERROR(Category, L"File '%s' not found.", tool.c_str());
        return false;
    }
    std::wstring commandLine = TakeOwnershipCommandLine(m_checked.FinalPath(), toAdministrators);
    LOG_INFO(Category, L"Launching '%s' with CreateProcess, command line: %s.", tool.c_str(),
             commandLine.c_str());

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    DWORD exitCode = 0;
    if (!::CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &started))
    {
        exitCode = ::GetLastError();
        LOG_ERROR(Category, L"Failed to create the process. CreateProcess set last error 0x%X, '%s'.",
                  exitCode, MessageText(exitCode).c_str());
        return false;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    // With /D N takeown asks nothing, so it cannot wait on an answer.
    if (::WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0)
    {
        exitCode = ::GetLastError();
        LOG_ERROR(Category, L"WaitForSingleObject failed and set last error 0x%X, '%s'.", exitCode,
                  MessageText(exitCode).c_str());
        return false;
    }
    ::GetExitCodeProcess(process.Get(), &exitCode);
    if (exitCode == 0)
        LOG_INFO(Category, L"'takeown.exe' returned exit code 0.");
    else
        LOG_ERROR(Category, L"'takeown.exe' returned exit code %d.", static_cast<int>(exitCode));
    return exitCode == 0;
}
