/*
 * Runs the download progress dialog. It registers the progress bar class and fills the labels from
 * the message tables, then tells the download it has opened. From then on it refreshes from the
 * download's reading on a 250 ms timer and on each posted change, until a reading says the
 * download has ended. A cancel click asks the user while no reading is taken, and reports the
 * answer. Finish tells the download the dialog closed, stops the timer and ends the dialog; an
 * exception thrown while opening is kept and rethrown by Run once the dialog is gone.
 */
#include "ui/ProgressDialog.h"

#include "logging/Log.h"
#include "platform/SystemLibrary.h"
#include "resource.h"
#include "ui/DownloadProgress.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

#include <commctrl.h>

namespace
{
constexpr char Category[] = "ProgressDialog";

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollIntervalMs = 250;
constexpr wchar_t kFileNamePlaceholder[] = L"%FILENAME%";

// The progress bar's window class comes from comctl32, which is not among the DLLs the program imports.
void RegisterProgressBarClass()
{
    // Both statics are initialized once per process, so later dialogs neither reload the library
    // nor register the class again; a failed registration is logged on every call.
    static const UniqueModule commonControls = LoadSystemLibrary(L"comctl32.dll");
    static const bool registered = []
    {
        const auto initialize = GetProcedure<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
            commonControls.Get(), "InitCommonControlsEx");
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        return initialize != nullptr && initialize(&classes) != FALSE;
    }();
    if (!registered)
        LOG_ERROR(Category, L"The progress bar class could not be registered.");
}

std::wstring FileText(const std::wstring& name)
{
    std::wstring text = LocalizedStringFromResources(MessageDownloadingFile);
    const size_t at = text.find(kFileNamePlaceholder);
    if (at != std::wstring::npos)
        text.replace(at, std::size(kFileNamePlaceholder) - 1, name);
    return text;
}
} // namespace

CProgressDlg::CProgressDlg(DownloadControl& download) : ModalDialog(IDD_PROGRESS), m_download(download) {}

void CProgressDlg::Run()
{
    RegisterProgressBarClass();
    DoModal();
    // Rethrown only after DoModal has returned, so the exception never passes through the dialog
    // procedure.
    if (m_startError)
        std::rethrow_exception(m_startError);
}

bool CProgressDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        // TRUE lets the system set the focus to the default control.
        result = TRUE;
        return true;
    case WM_DOWNLOAD_CHANGED:
        LOG_DEBUG(Category, L"OnDownloadChanged");
        OnDownloadChanged();
        return true;
    case WM_TIMER:
        if (wParam != kPollTimer)
            return false;
        OnDownloadChanged();
        return true;
    case WM_COMMAND:
        // OK and Cancel both mean cancel; Escape and the close box also arrive as IDCANCEL.
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
            return false;
        OnCancel();
        return true;
    default:
        return false;
    }
}

void CProgressDlg::OnInitDialog()
{
    LOG_DEBUG(Category, L"OnInitDialog");
    CenterInWorkArea();
    SetWindowTextW(Window(), LocalizedStringFromResources(MessageSetupTitle).c_str());
    SetDlgItemTextW(Window(), IDC_PROGRESS_TITLE, LocalizedStringFromResources(MessageDownloadWait).c_str());
    m_fileText = FileText(m_download.DisplayName());
    SetDlgItemTextW(Window(), IDC_PROGRESS_FILE, m_fileText.c_str());
    SetDlgItemTextW(Window(), IDCANCEL, LocalizedStringFromResources(MessageCancelButton).c_str());
    SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, ProgressBarRange));
    SetForegroundWindow(Window());
    try
    {
        m_download.DialogOpened(Window());
    }
    catch (...)
    {
        m_startError = std::current_exception();
        // The dialog ends from inside WM_INITDIALOG, before any timer was started.
        Finish();
        return;
    }
    SetTimer(Window(), kPollTimer, kPollIntervalMs, nullptr);
    OnDownloadChanged(); // a download taken over may already be far along, or done
}

// Notifications and the timer meet here: the download's own reading decides.
void CProgressDlg::OnDownloadChanged()
{
    // The cancel question's message box keeps dispatching this dialog's timer and notifications;
    // returning here keeps them from ending the dialog underneath it.
    if (m_asking)
        return;
    const DownloadReading reading = m_download.Read();
    if (reading.ended)
        Finish();
    else
        ShowProgress(reading);
}

void CProgressDlg::ShowProgress(const DownloadReading& reading)
{
    if (!IsDownloadSizeKnown(reading.total))
        return; // the template text and an empty bar until the size is known
    const std::uint64_t perMille = ProgressPerMille(reading.transferred, reading.total);
    // m_shownPerMille starts at the largest value, so the first known size always draws;
    // afterwards only a change in per mille updates the text and bar.
    if (perMille == m_shownPerMille)
        return;
    m_shownPerMille = perMille;
    const std::wstring size = DownloadSizeText(LocalizedStringFromResources(MessageDownloadSize),
                                               reading.transferred, reading.total);
    SetDlgItemTextW(Window(), IDC_PROGRESS_SIZE, size.c_str());
    SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(perMille), 0);
}

void CProgressDlg::OnCancel()
{
    LOG_DEBUG(Category, L"OnCancel");
    // The download is told before the question opens, and m_asking is set so no reading is taken
    // until the answer.
    m_download.CancelAsked();
    m_asking = true;
    const int answer =
        PavexMessageBox(LocalizedStringFromResources(MessageCancelTitle),
                        LocalizedStringFromResources(MessageCancelQuestion), L"", BoxStyleYesNo);
    m_asking = false;
    if (answer == IDYES)
    {
        LOG_INFO("OnCancel", L"Cancel download dialog displayed, user chose to abort.");
        m_download.CancelAnswered(true);
        Finish();
        return;
    }
    LOG_INFO("OnCancel", L"Cancel download dialog displayed, user declined to abort.");
    m_download.CancelAnswered(false);
    // After No, the download is read at once, because readings were skipped while the question was
    // open and it may have ended meanwhile.
    OnDownloadChanged();
}

void CProgressDlg::Finish()
{
    // Reached from a failed start, an ended reading or a Yes to the cancel question; the download
    // always hears of the close before the dialog ends.
    m_download.DialogClosed();
    KillTimer(Window(), kPollTimer);
    End(0);
}
