#include "commands/permissions/ElevatedRetry.h"

#include "commands/elevation/ElevatedInstance.h"

int RunInElevatedCopy(ScriptRun& run, ScriptLine& line)
{
    return SpawnElevatedInstance(run, line);
}
