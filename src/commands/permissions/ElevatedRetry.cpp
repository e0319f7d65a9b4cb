#include "commands/permissions/ElevatedRetry.h"

#include "engine/ExitCodes.h"
#include "logging/Log.h"

int RunInElevatedCopy(ScriptRun&, ScriptLine&)
{
    // Starting the elevated copy is not built yet: the folder stays as it is and the command fails.
    LOG_ERROR(L"RunCommandValidateFolderPermissions",
              L"No elevated copy can be started to repair the folder.");
    return ExitFail;
}
