#include "commands/Alert.h"

#include "engine/Keywords.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "ui/Messages.h"

namespace
{
constexpr UINT PlainAlertStyle = 0x80;     // OK button; the icon word decides the icon
constexpr UINT YesNoQuestionStyle = 0x124; // Yes and No, question icon, No as the default button
} // namespace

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
            const int answer = PavexMessageBox(title, text, std::wstring(), YesNoQuestionStyle);
            engine.abortFlag = answer == IDYES ? abortOnYes : abortOnNo;
        }
        else
        {
            PavexMessageBox(title, text, line.Get(Params::Icon), PlainAlertStyle);
        }
    }
    line.Set(Params::Result, Words::Success);
}
