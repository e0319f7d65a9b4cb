/*
 * Polls for a top-level window owned by a process ID and raises it. Each attempt sleeps 100 ms,
 * walks the windows with EnumWindowsProc until one matches, and calls SetWindowPos. Fifty attempts
 * give about five seconds.
 */
#include "commands/process/WindowSearch.h"

#include "logging/Log.h"
#include "reporting/Errors.h"

namespace
{
constexpr char Category[] = "RunCommandExecute";
constexpr int Attempts = 50;
constexpr DWORD AttemptPauseMs = 100;

struct WindowSearch
{
    DWORD processId;
    HWND window = nullptr;
};

BOOL CALLBACK EnumWindowsProc(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId)
        return TRUE;
    LOG_INFO("EnumWindowsProc", L"Match found for process ID '%d', setting hWnd to '0x%X'.",
             static_cast<int>(owner), static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
    search.window = window;
    // FALSE stops EnumWindows at the first window of the process, whichever window that is.
    return FALSE;
}
} // namespace

void BringProcessWindowToTop(DWORD processId)
{
    WindowSearch search{processId};
    for (int attempt = 0; attempt < Attempts; ++attempt)
    {
        Sleep(AttemptPauseMs);
        LOG_INFO(Category, L"Searching for the process's window, attempt %d.", attempt);
        // Once found, the window is kept and later attempts only retry SetWindowPos.
        if (search.window == nullptr)
            EnumWindows(EnumWindowsProc, reinterpret_cast<LPARAM>(&search));
        if (search.window == nullptr)
            continue;
        LOG_INFO(Category, L"Found the process's window, moving it to the top of the z-order.");
        if (SetWindowPos(search.window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW))
            return;
        if (IsLogEnabled(SeverityInfo))
        {
            const DWORD error = GetLastError();
            LOG_INFO(
                Category,
                L"Failed to set the window's z-order, process ID '%d', window handle 0x%X, GetLastError: "
                L"0x%X, '%s'",
                static_cast<int>(processId), static_cast<unsigned>(reinterpret_cast<UINT_PTR>(search.window)),
                error, FormatSystemMessage(error, nullptr, 0).c_str());
        }
    }
    // Only a window that was never found is an Error; a found window that could not be moved was
    // logged as Info.
    if (search.window == nullptr)
        LOG_ERROR(Category, L"Did not find window with process ID '%d'.", static_cast<int>(processId));
}
