#include "commands/Reboot.h"

#include "commands/RunOnceRegistry.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/AlwaysAppend.h"
#include "logging/Log.h"

#include <windows.h>

namespace
{
constexpr wchar_t kCategory[] = L"RunCommandReboot";
} // namespace

bool RunCommandReboot(ScriptLine& line, const std::wstring& scriptPath, bool pending, bool linesFollow)
{
    line.Set(Params::Result, Words::Success);
    if (!pending && !line.IsYes(Params::Force))
    {
        LOG_INFO(kCategory, L"No reboots pending, not restarting.");
        return false;
    }
    LOG_INFO(kCategory, L"Reboot pending, flagging for restart.");
    if (linesFollow)
    {
        WriteRunOnceRegistryValue(std::wstring(), RunOnceDefaultValueName, scriptPath);
        SetAlwaysAppendForRestart();
    }
    return true;
}
