/*
 * Decides whether the processor enters an if block. Each check returns true to enter it, or goes
 * through SkipBlock, which records success on the line so the skipped conditional counts as done,
 * and then returns false.
 */
#include "commands/Conditionals.h"

#include "engine/Keywords.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

#include <windows.h>

namespace
{
// Always returns false, so a caller's `condition || SkipBlock(...)` yields the condition itself,
// logging and marking the line only when it skips.
bool SkipBlock(ScriptLine& line, const char* category)
{
    LOG_INFO(category, L"Skipping if block.");
    line.Set(Params::Result, Words::Success);
    return false;
}

const wchar_t* IsOrIsNot(bool value)
{
    return value ? L"is" : L"is not";
}
} // namespace

bool IsRunningUnderWow64()
{
    BOOL wow64 = FALSE;
    // Both the call and the flag must succeed: a failed call counts as not WOW64, which
    // RunCommandIfOsIs32Bit then takes as 32-bit.
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

bool RunCommandIfNotBackground(SetupEngine& engine, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandIfNotBackground";
    // Only the background switch skips; when commands run, the line's result is left as it was.
    if (!engine.process.background)
    {
        LOG_INFO(Category, L"background command line switch was not specified, not skipping commands.");
        return true;
    }
    LOG_INFO(Category, L"background command line switch was specified, skipping commands.");
    line.Set(Params::Result, Words::Success);
    return false;
}

bool RunCommandIfOsIs32Bit(SetupEngine&, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandIfOsIs32Bit";
    const bool is32Bit = !IsRunningUnderWow64();
    LOG_INFO(Category, L"Process %s a 32 bit process.", IsOrIsNot(is32Bit));
    return is32Bit || SkipBlock(line, Category);
}

bool RunCommandIfOsIs64Bit(SetupEngine&, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandIfOsIs64Bit";
    const bool is64Bit = IsRunningUnderWow64();
    LOG_INFO(Category, L"Process %s a 64 bit process.", IsOrIsNot(is64Bit));
    return is64Bit || SkipBlock(line, Category);
}

bool RunCommandIfRegistryCheck(ScriptLine& line)
{
    return CheckRegistry(line) || SkipBlock(line, "RunCommandIfRegistryCheck");
}
