/*
 * Shows the alert box unless an if-registry-check fails, then marks the line success either way.
 * When abort-on-yes or abort-on-no is yes, the box becomes a yes/no question without the line's
 * icon, and the answer sets the engine's abort flag that a later abort command reads.
 */
#include "commands/Alert.h"

#include "engine/Keywords.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

void RunCommandAlert(SetupEngine& engine, ScriptLine& line)
{
    const bool show = !line.IsYes(Params::IfRegistryCheck) || CheckRegistry(line);
    if (show)
    {
        const bool abortOnYes = line.IsYes(Params::YesNoSetAbortOnYes);
        const bool abortOnNo = line.IsYes(Params::YesNoSetAbortOnNo);
        const std::wstring text =
            LookupMessage(line.Get(Params::MessageIdMessage), line.Get(Params::Message));
        const std::wstring title = LookupMessage(line.Get(Params::MessageIdTitle), line.Get(Params::Title));
        if (abortOnYes || abortOnNo)
        {
            // Assigned, not only raised: the answer of a later question may clear an earlier abort.
            const int answer = PavexMessageBox(title, text, std::wstring(), BoxStyleYesNoQuestion);
            // Example: abort-on-no yes and abort-on-yes absent; answering No sets the flag,
            // answering Yes clears it.
            engine.outcome.abort = answer == IDYES ? abortOnYes : abortOnNo;
        }
        else
        {
            PavexMessageBox(title, text, line.Get(Params::Icon), BoxStyleDefault);
        }
    }
    line.Set(Params::Result, Words::Success);
}
