/*
 * Opens the program file for reading with sharing that excludes writing and deleting, then reads
 * its final path back through the handle, so the process is started from the very file that is
 * held. Either failure logs the Windows error under the caller's category and gives nothing.
 */
#include "commands/process/HeldProgram.h"

#include "logging/Log.h"
#include "platform/FinalPath.h"
#include "platform/ReadOnlyFile.h"
#include "reporting/Errors.h"

#include <windows.h>

namespace
{
void LogFailure(const char* category, const wchar_t* what, const std::wstring& path)
{
    // Taken before the log call can change it.
    const DWORD error = ::GetLastError();
    LOG_ERROR(category, L"Failed to %s the program file '%s'. Error code 0x%X, '%s'.", what, path.c_str(),
              error, FormatSystemMessage(error, nullptr, 0).c_str());
}
} // namespace

std::optional<HeldProgram> HoldProgramFile(const std::wstring& programFile, const char* category)
{
    HeldProgram held;
    held.file = OpenReadOnlyShared(programFile);
    if (!held.file)
    {
        LogFailure(category, L"open", programFile);
        return std::nullopt;
    }
    std::optional<std::wstring> path = FinalPathOf(held.file.Get());
    if (!path)
    {
        LogFailure(category, L"read the path of", programFile);
        return std::nullopt;
    }
    held.path = std::move(*path);
    return held;
}
