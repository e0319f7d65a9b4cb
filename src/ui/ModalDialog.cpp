/*
 * Runs a dialog template from the resource module modally and hands its messages to the C++ object
 * that started it. DoModal passes the object's address as the creation parameter. The dialog
 * procedure stores that address in the window's user slot on WM_INITDIALOG and reads it back for
 * every later message. A subclass's OnMessage therefore sees WM_INITDIALOG and everything that
 * follows it.
 */
#include "ui/ModalDialog.h"

#include "ui/Messages.h"

INT_PTR ModalDialog::DoModal()
{
    return DialogBoxParamW(ResourceModule(), MAKEINTRESOURCEW(m_templateId), GetActiveWindow(), DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void ModalDialog::CenterInWorkArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT window{};
    if (!GetWindowRect(m_window, &window) ||
        !GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& area = monitor.rcWork;
    // The leftover space is split evenly on each axis: a 400-wide dialog in a work area from 0 to
    // 1920 lands at x = (1920 - 400) / 2 = 760.
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    SetWindowPos(m_window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // The pointer is stored before the lookup below, so WM_INITDIALOG itself already reaches
        // OnMessage with m_window set.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<ModalDialog*>(lParam)->m_window = window;
    }
    auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find the slot still zero and get the default
    // answer.
    if (!dialog)
        return FALSE;
    INT_PTR result = FALSE;
    // An unhandled message answers FALSE so default processing runs; a handled one answers
    // whatever OnMessage left in result, FALSE if it set nothing.
    if (!dialog->OnMessage(message, wParam, lParam, result))
        return FALSE;
    return result;
}
