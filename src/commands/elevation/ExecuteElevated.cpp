/*
 * Starts a program through the shell's "runas" verb and returns its process handle. It fills a
 * SHELLEXECUTEINFOW with SEE_MASK_NOCLOSEPROCESS so that the shell hands back hProcess, and enters
 * a COM apartment first. It takes the start's result from the seam when the seam gives one, else
 * calls ShellExecuteExW. A failure is logged and yields an empty handle.
 */
#include "commands/elevation/ExecuteElevated.h"

#include "logging/Log.h"
#include "platform/Seams.h"
#include "reporting/Errors.h"
#include "system/ComApartment.h"

#include <windows.h>

#include <shellapi.h>

namespace
{
constexpr char Category[] = "ExecuteElevated";
} // namespace

UniqueHandle ExecuteElevated(const std::wstring& file, const std::wstring& parameters)
{
    LOG_INFO(Category, L"Launching with ShellExecuteEx '%s', command line '%s'.", file.c_str(),
             parameters.c_str());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Without this flag the shell fills no hProcess, and the caller could not wait on the copy.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    EnterComApartment(); // ShellExecuteEx may hand the verb to COM-based shell extensions
    const std::optional<BOOL> seamed = seams::ElevatedStart(info);
    // A value from the seam replaces the real call entirely.
    const BOOL started = seamed ? *seamed : ShellExecuteExW(&info);
    if (!started)
    {
        const DWORD error = GetLastError();
        // On failure the shell reports its SE_ERR code through hInstApp.
        const auto shellCode = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
        // The system message is formatted only when debug logging is on.
        if (IsLogEnabled(SeverityDebug))
            LOG_DEBUG(Category,
                      L"ShellExecuteEx returned FALSE, error code is %d, GetLastError reports 0x%X: '%s'.",
                      shellCode, error, FormatSystemMessage(error, nullptr, 0).c_str());
        // An access-denied shell code is taken as the user declining the prompt.
        if (shellCode == SE_ERR_ACCESSDENIED)
            LOG_WARNING(Category, L"Elevation was canceled by the user, aborting.");
        return UniqueHandle();
    }
    return UniqueHandle(info.hProcess);
}
