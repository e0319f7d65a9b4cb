#include "commands/Reboot.h"

#include "commands/RunOnceRegistry.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

namespace
{
constexpr wchar_t kCategory[] = L"RunCommandReboot";
constexpr wchar_t kLoggingKey[] = L"Software\\Pavex4\\Logging";
constexpr wchar_t kAlwaysAppend[] = L"AlwaysAppend";
constexpr DWORD kAppendAfterRestart = 2;

// The run after the restart appends to this run's log; start-up removes the value again.
void AppendLogAfterRestart()
{
    UniqueRegKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kLoggingKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
        return;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const bool set = RegQueryValueExW(key.Get(), kAlwaysAppend, nullptr, &type,
                                      reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                     type == REG_DWORD && size == sizeof(value) && value != 0;
    if (!set)
        RegSetValueExW(key.Get(), kAlwaysAppend, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&kAppendAfterRestart), sizeof(kAppendAfterRestart));
}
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
        AppendLogAfterRestart();
    }
    return true;
}
