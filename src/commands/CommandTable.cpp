// The dispatch table: the one place that maps a keyword to its code. A row names the command's handler
// (wrapped in a step of CommandSteps.h) or the step in the command's own file. To add a command, add its
// file in src/commands/ and a row here.
#include "commands/CommandTable.h"

#include "commands/Abort.h"
#include "commands/Alert.h"
#include "commands/CheckIfLtsVersion.h"
#include "commands/CommandParameters.h"
#include "commands/CommandSteps.h"
#include "commands/Conditionals.h"
#include "commands/CopyFileCommand.h"
#include "commands/Reboot.h"
#include "commands/ScriptFlow.h"
#include "commands/download/Download.h"
#include "commands/download/DownloadBookkeeping.h"
#include "commands/elevation/ElevatedSection.h"
#include "commands/installer/EnableMsiLog.h"
#include "commands/installer/Install.h"
#include "commands/installer/ProductActions.h"
#include "commands/installer/ProductQueries.h"
#include "commands/installer/RegistryVariables.h"
#include "commands/permissions/ValidateFolderPermissions.h"
#include "commands/process/Execute.h"
#include "commands/process/Wait.h"
#include "commands/registry/RunOnceCommands.h"
#include "commands/registry/WriteRegistryValues.h"
#include "commands/system/CrossProcessEvent.h"
#include "commands/system/StartWindowsService.h"
#include "commands/system/WindowsUpdateCommands.h"
#include "engine/Keywords.h"

#include <array>

namespace
{
// Each row gives the keyword, the step, the command kind, a boolean and the parameter list; rows
// that stop early, such as end-if, save and end-elevation, take CommandRow's defaults for the
// rest. Plain handlers go through steps::Continue; the if-commands go through steps::Conditional,
// whose false answer raises pendingEndIfCount. The boolean is true only on execute, install,
// uninstall, start-windows-service, the two Windows Update commands, download and
// set-special-folder-paths. std::array deduces its length from the initializer, so adding a row
// needs no count change.
constexpr std::array Rows = {
    CommandRow{Commands::Abort, &AbortStep, CommandKind::Plain, false, CommandParameters::Abort},
    CommandRow{Commands::Alert, &steps::Continue<RunCommandAlert>, CommandKind::Plain, false,
               CommandParameters::Alert},
    CommandRow{Commands::CheckIfLtsVersion, &CheckIfLtsVersionStep, CommandKind::Plain, false,
               CommandParameters::CheckIfLtsVersion},
    CommandRow{Commands::EndIf, &EndIfStep, CommandKind::EndsBlock},
    CommandRow{Commands::IfInstalled, &steps::Conditional<RunCommandIfInstalled>, CommandKind::Conditional,
               false, CommandParameters::InstalledCheck},
    CommandRow{Commands::IfNotInstalled, &steps::Conditional<RunCommandIfNotInstalled>,
               CommandKind::Conditional, false, CommandParameters::InstalledCheck},
    CommandRow{Commands::IfNotBackground, &steps::Conditional<RunCommandIfNotBackground>,
               CommandKind::Conditional},
    CommandRow{Commands::IfOsIs32Bit, &steps::Conditional<RunCommandIfOsIs32Bit>, CommandKind::Conditional},
    CommandRow{Commands::IfOsIs64Bit, &steps::Conditional<RunCommandIfOsIs64Bit>, CommandKind::Conditional},
    CommandRow{Commands::IfRegistryCheck, &steps::Conditional<RunCommandIfRegistryCheck>,
               CommandKind::Conditional, false, CommandParameters::RegistryCheck},
    CommandRow{Commands::Reboot, &RebootStep, CommandKind::Plain, false, CommandParameters::Reboot},
    CommandRow{Commands::Save, &SaveStep},
    // Elevated sections, execute and wait.
    CommandRow{Commands::RequiresElevation, &RequiresElevationStep, CommandKind::Plain, false,
               CommandParameters::RequiresElevation},
    CommandRow{Commands::EndElevation, &EndElevationStep},
    CommandRow{Commands::Execute, &ExecuteStep, CommandKind::Plain, true, CommandParameters::Execute},
    CommandRow{Commands::Wait, &steps::Continue<RunCommandWait>, CommandKind::Plain, false,
               CommandParameters::Wait},
    // Windows Installer commands.
    CommandRow{Commands::EnableMsiLog, &steps::Continue<RunCommandEnableMSILog>, CommandKind::Plain, false,
               CommandParameters::EnableMsiLog},
    CommandRow{Commands::Install, &steps::Continue<RunCommandInstall>, CommandKind::Plain, true,
               CommandParameters::Install},
    CommandRow{Commands::ReadRegistryInstallDirectory,
               &steps::Continue<RunCommandReadRegistryInstallDirectory>, CommandKind::Plain, false,
               CommandParameters::ReadRegistryInstallDirectory},
    CommandRow{Commands::ReadRegistryInstalledVersion,
               &steps::Continue<RunCommandReadRegistryInstalledVersion>, CommandKind::Plain, false,
               CommandParameters::ReadRegistryInstalledVersion},
    CommandRow{Commands::Reinstall, &steps::Continue<RunCommandReinstall>, CommandKind::Plain, false,
               CommandParameters::Reinstall},
    CommandRow{Commands::Uninstall, &steps::Continue<RunCommandUninstall>, CommandKind::Plain, true,
               CommandParameters::Uninstall},
    // Registry and file commands, system control, folder permissions.
    CommandRow{Commands::CopyFileCommand, &steps::Continue<RunCommandCopyFile>, CommandKind::Plain, false,
               CommandParameters::CopyFileCommand},
    CommandRow{Commands::DeleteRegistryRunOnce, &steps::Continue<RunCommandDeleteRegistryRunOnce>,
               CommandKind::Plain, false, CommandParameters::DeleteRegistryRunOnce},
    CommandRow{Commands::SetEvent, &steps::Continue<RunCommandSetEvent>, CommandKind::Plain, false,
               CommandParameters::SetEvent},
    CommandRow{Commands::StartWindowsService, &steps::Continue<RunCommandStartWindowsService>,
               CommandKind::Plain, true, CommandParameters::StartWindowsService},
    CommandRow{Commands::ValidateFolderPermissions, &ValidateFolderPermissionsStep, CommandKind::Plain, false,
               CommandParameters::ValidateFolderPermissions},
    CommandRow{Commands::WindowsUpdatePause, &steps::Continue<RunCommandWindowsUpdatePause>,
               CommandKind::Plain, true},
    CommandRow{Commands::WindowsUpdateResume, &steps::Continue<RunCommandWindowsUpdateResume>,
               CommandKind::Plain, true},
    CommandRow{Commands::WriteRegistryDword, &steps::Continue<RunCommandWriteRegistryDWORD>,
               CommandKind::Plain, false, CommandParameters::WriteRegistryDword},
    CommandRow{Commands::WriteRegistryString, &steps::Continue<RunCommandWriteRegistryString>,
               CommandKind::Plain, false, CommandParameters::WriteRegistryString},
    CommandRow{Commands::WriteRegistryRunOnce, &steps::Continue<RunCommandWriteRegistryRunOnce>,
               CommandKind::Plain, false, CommandParameters::WriteRegistryRunOnce},
    // Downloads: a background `download` line keeps no result until its job is taken over.
    CommandRow{Commands::Download, &DownloadStep, CommandKind::KeepsResult, true,
               CommandParameters::Download},
    CommandRow{Commands::Self, &steps::Continue<RunCommandSelf>, CommandKind::Plain, false,
               CommandParameters::Self},
    CommandRow{Commands::SetSpecialFolderPaths, &steps::Continue<RunCommandSetSpecialFolderPaths>,
               CommandKind::Plain, true, CommandParameters::SetSpecialFolderPaths},
};
} // namespace

// Rows has static storage as a namespace-scope constexpr array, so whatever CommandTableView keeps
// of it stays valid after the call returns.
CommandTableView CommandTable()
{
    return Rows;
}
