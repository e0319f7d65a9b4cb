// The dispatch table: the one place that maps a keyword to its code. A row names the command's handler
// (wrapped in a step of CommandSteps.h) or the step in the command's own file. To add a command, add its
// file in src/commands/ and a row here.
#include "commands/CommandTable.h"

#include "commands/Abort.h"
#include "commands/Alert.h"
#include "commands/CheckIfLtsVersion.h"
#include "commands/CommandSteps.h"
#include "commands/Conditionals.h"
#include "commands/Reboot.h"
#include "commands/ScriptFlow.h"
#include "commands/download/Download.h"
#include "commands/download/DownloadBookkeeping.h"
#include "engine/Keywords.h"

#include <array>

namespace
{
constexpr std::array Rows = {
    CommandRow{Commands::Abort, &AbortStep},
    CommandRow{Commands::Alert, &steps::Continue<RunCommandAlert>},
    CommandRow{Commands::CheckIfLtsVersion, &CheckIfLtsVersionStep},
    CommandRow{Commands::EndIf, &EndIfStep, CommandKind::EndsBlock},
    // Installer conditionals: counted inside skipped blocks; not handled yet, so they open no block.
    CommandRow{Commands::IfInstalled, &NotYetHandledStep, CommandKind::Conditional},
    CommandRow{Commands::IfNotInstalled, &NotYetHandledStep, CommandKind::Conditional},
    CommandRow{Commands::IfNotBackground, &steps::Conditional<RunCommandIfNotBackground>,
               CommandKind::Conditional},
    CommandRow{Commands::IfOsIs32Bit, &steps::Conditional<RunCommandIfOsIs32Bit>, CommandKind::Conditional},
    CommandRow{Commands::IfOsIs64Bit, &steps::Conditional<RunCommandIfOsIs64Bit>, CommandKind::Conditional},
    CommandRow{Commands::IfRegistryCheck, &steps::Conditional<RunCommandIfRegistryCheck>,
               CommandKind::Conditional},
    CommandRow{Commands::Reboot, &RebootStep},
    CommandRow{Commands::Save, &SaveStep},
    // Downloads: a background `download` line keeps no result until its job is taken over.
    CommandRow{Commands::Download, &DownloadStep, CommandKind::KeepsResult},
    CommandRow{Commands::Self, &steps::Continue<RunCommandSelf>},
    CommandRow{Commands::SetSpecialFolderPaths, &steps::Continue<RunCommandSetSpecialFolderPaths>},
};
} // namespace

CommandTableView CommandTable()
{
    return Rows;
}
