#include "commands/permissions/ValidateFolderPermissions.h"

#include "commands/elevation/ElevatedSection.h"
#include "commands/permissions/ElevatedRetry.h"
#include "commands/permissions/FolderPermissions.h"
#include "commands/permissions/FolderRefusal.h"
#include "commands/permissions/JudgedFolder.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/FileExistence.h"
#include "platform/PathNames.h"

#include <optional>

namespace
{
constexpr char Category[] = "RunCommandValidateFolderPermissions";

void LogRefusal(const std::wstring& folder, const std::wstring& reason)
{
    LOG_ERROR(Category, L"Refusing to change the permissions or the owner of '%s': %s.", folder.c_str(),
              reason.c_str());
}

// The folder to check, or nothing (logged) when there is none.
std::optional<std::wstring> FolderToCheck(const SetupEngine& engine, const ScriptLine& line)
{
    std::wstring folder = line.Get(Params::Folder);
    if (folder.empty())
    {
        LOG_ERROR(Category, L"'folder' parameter must be specified.");
        return std::nullopt;
    }
    bool error = false;
    const bool rendered = MakeSpecialFolderPath(engine, folder, error);
    // A relative path that names nothing as given is taken from the working folder.
    const bool absolute = folder.find(L':') != std::wstring::npos || folder.starts_with(L"\\\\");
    if (!error && !rendered && !absolute && !PathExists(folder))
        folder = engine.folders.working + folder;
    if (error || !IsExistingFolder(folder))
    {
        LOG_ERROR(Category, L"Direcotry '%s' not found.", folder.c_str());
        return std::nullopt;
    }
    return folder;
}

int CheckFolder(ScriptRun& run, ScriptLine& line, const std::wstring& folder)
{
    // Decided on the folder as it really is, before anything is read or written; the stand-in for a
    // folder's descriptor in tests comes after this decision and cannot change it.
    const JudgedFolder checked(FullPathName(folder), SystemKnownFolders());
    if (!checked.Refusal().empty())
    {
        LogRefusal(folder, checked.Refusal());
        return ExitFail;
    }

    FolderPermissions permissions(checked, folder, line.Get(Params::Target));
    if (!permissions.ACLSSupported())
    {
        LOG_INFO(Category, L"Volume for '%s' does not support ACLs; ignoring this folder.", folder.c_str());
        return ExitSuccess;
    }
    permissions.AddUser(AdministratorsSid);
    permissions.AddUser(LocalSystemSid);

    const bool elevated = run.engine.process.elevatedCopy;
    int result = ExitSuccess;
    if (permissions.VerifyUserPermissions())
    {
        LOG_INFO(Category, L"Permissions are good.");
    }
    else if (!permissions.ResetUserPermissions())
    {
        if (!elevated)
        {
            LOG_WARNING(Category,
                        L"Failed to fix folder permissions, spawing an elevated instance to try again.");
            result = RunInElevatedCopy(run, line);
        }
        else
        {
            LOG_ERROR(Category, L"Failed to fix folder permissions when elevated.");
            result = ExitFail;
        }
    }

    if (permissions.VerifyOwner())
    {
        LOG_INFO(Category, L"Install Directory ownership is good.");
        return result;
    }
    // takeown.exe gets the folder by its name: the name must still lead to the folder that was checked.
    if (const std::wstring refusal = checked.CheckAgain(); !refusal.empty())
    {
        LogRefusal(folder, refusal);
        return ExitFail;
    }
    // An elevated process gives the folder to the Administrators group: owned by the user's own account,
    // any process of the user could rewrite its DACL afterwards.
    if (!permissions.TakeOwnership(elevated || run.engine.process.elevated))
    {
        if (!elevated)
        {
            LOG_WARNING(Category, L"Failed to take ownership, spawing an elevated instance to try again.");
            result = RunInElevatedCopy(run, line);
        }
        else
        {
            LOG_ERROR(
                Category,
                L"Failed to set ownership to user account. Ownership of '%s' and its children should be "
                L"changed manually.",
                folder.c_str());
            result = ExitFail;
        }
    }
    return result;
}
} // namespace

int RunCommandValidateFolderPermissions(ScriptRun& run, ScriptLine& line)
{
    const std::optional<std::wstring> folder = FolderToCheck(run.engine, line);
    const int result = folder ? CheckFolder(run, line, *folder) : ExitSuccess;
    line.Set(Params::Result, result == ExitSuccess ? Words::Success : Words::Failure);
    return result;
}

StepOutcome ValidateFolderPermissionsStep(ScriptRun& run, ScriptLine& line)
{
    return EndElevatedInstanceAfterFolderPermissions(run, RunCommandValidateFolderPermissions(run, line));
}
