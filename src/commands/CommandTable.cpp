// The dispatch table: the one place that maps a keyword to its code. A row names the command's handler
// (wrapped in a step of CommandSteps.h) or the step in the command's own file. To add a command, add its
// file in src/commands/ and a row here.
#include "commands/CommandTable.h"

#include "commands/Abort.h"
#include "commands/Alert.h"
#include "commands/CheckIfLtsVersion.h"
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
constexpr std::array Rows = {
    CommandRow{Commands::Abort, &AbortStep},
    CommandRow{Commands::Alert, &steps::Continue<RunCommandAlert>},
    CommandRow{Commands::CheckIfLtsVersion, &CheckIfLtsVersionStep},
    CommandRow{Commands::EndIf, &EndIfStep, CommandKind::EndsBlock},
    CommandRow{Commands::IfInstalled, &steps::Conditional<RunCommandIfInstalled>, CommandKind::Conditional},
    CommandRow{Commands::IfNotInstalled, &steps::Conditional<RunCommandIfNotInstalled>,
               CommandKind::Conditional},
    CommandRow{Commands::IfNotBackground, &steps::Conditional<RunCommandIfNotBackground>,
               CommandKind::Conditional},
    CommandRow{Commands::IfOsIs32Bit, &steps::Conditional<RunCommandIfOsIs32Bit>, CommandKind::Conditional},
    CommandRow{Commands::IfOsIs64Bit, &steps::Conditional<RunCommandIfOsIs64Bit>, CommandKind::Conditional},
    CommandRow{Commands::IfRegistryCheck, &steps::Conditional<RunCommandIfRegistryCheck>,
               CommandKind::Conditional},
    CommandRow{Commands::Reboot, &RebootStep},
    CommandRow{Commands::Save, &SaveStep},
    // Elevated sections, execute and wait.
    CommandRow{Commands::RequiresElevation, &RequiresElevationStep},
    CommandRow{Commands::EndElevation, &EndElevationStep},
    CommandRow{Commands::Execute, &ExecuteStep, CommandKind::Plain, true},
    CommandRow{Commands::Wait, &steps::Continue<RunCommandWait>},
    // Windows Installer commands.
    CommandRow{Commands::EnableMsiLog, &steps::Continue<RunCommandEnableMSILog>},
    CommandRow{Commands::Install, &steps::Continue<RunCommandInstall>, CommandKind::Plain, true},
    CommandRow{Commands::ReadRegistryInstallDirectory,
               &steps::Continue<RunCommandReadRegistryInstallDirectory>},
    CommandRow{Commands::ReadRegistryInstalledVersion,
               &steps::Continue<RunCommandReadRegistryInstalledVersion>},
    CommandRow{Commands::Reinstall, &steps::Continue<RunCommandReinstall>},
    CommandRow{Commands::Uninstall, &steps::Continue<RunCommandUninstall>, CommandKind::Plain, true},
    // Registry and file commands, system control, folder permissions.
    CommandRow{Commands::CopyFileCommand, &steps::Continue<RunCommandCopyFile>},
    CommandRow{Commands::DeleteRegistryRunOnce, &steps::Continue<RunCommandDeleteRegistryRunOnce>},
    CommandRow{Commands::SetEvent, &steps::Continue<RunCommandSetEvent>},
    CommandRow{Commands::StartWindowsService, &steps::Continue<RunCommandStartWindowsService>,
               CommandKind::Plain, true},
    CommandRow{Commands::ValidateFolderPermissions, &ValidateFolderPermissionsStep},
    CommandRow{Commands::WindowsUpdatePause, &steps::Continue<RunCommandWindowsUpdatePause>,
               CommandKind::Plain, true},
    CommandRow{Commands::WindowsUpdateResume, &steps::Continue<RunCommandWindowsUpdateResume>,
               CommandKind::Plain, true},
    CommandRow{Commands::WriteRegistryDword, &steps::Continue<RunCommandWriteRegistryDWORD>},
    CommandRow{Commands::WriteRegistryString, &steps::Continue<RunCommandWriteRegistryString>},
    CommandRow{Commands::WriteRegistryRunOnce, &steps::Continue<RunCommandWriteRegistryRunOnce>},
    // Downloads: a background `download` line keeps no result until its job is taken over.
    CommandRow{Commands::Download, &DownloadStep, CommandKind::KeepsResult, true},
    CommandRow{Commands::Self, &steps::Continue<RunCommandSelf>},
    CommandRow{Commands::SetSpecialFolderPaths, &steps::Continue<RunCommandSetSpecialFolderPaths>,
               CommandKind::Plain, true},
};
} // namespace

CommandTableView CommandTable()
{
    return Rows;
}
