/*
 * Sets and clears the AlwaysAppend DWORD under the current user's logging key, with the value 2
 * marking one set for a restart. Setting leaves alone any value that already reads as on. Removing
 * touches only a value that is exactly 2, so a value set to another number survives.
 */
#include "logging/AlwaysAppend.h"

#include "logging/Log.h"
#include "logging/LogRegistry.h"
#include "logging/LoggingSetup.h"

void SetAlwaysAppendForRestart()
{
    const UniqueRegKey key = CreateLogKey(HKEY_CURRENT_USER, LoggingBaseKeyPath);
    if (key && !ReadLogSwitch(key.Get(), AlwaysAppendValueName, false))
        RegSetValueExW(key.Get(), AlwaysAppendValueName, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&AlwaysAppendAfterRestart),
                       sizeof(AlwaysAppendAfterRestart));
}

void RemoveAlwaysAppendAfterRestart()
{
    const UniqueRegKey key = CreateLogKey(HKEY_CURRENT_USER, LoggingBaseKeyPath);
    if (ReadRegistryDword(key.Get(), AlwaysAppendValueName) != AlwaysAppendAfterRestart)
        return;
    LOG_INFO("Module", L"Deleting Logging key DWORD value 'AlwaysAppend' after system restart.");
    RegDeleteValueW(key.Get(), AlwaysAppendValueName);
}
