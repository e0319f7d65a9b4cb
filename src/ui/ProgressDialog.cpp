#include "ui/ProgressDialog.h"

#include "logging/Log.h"
#include "platform/BitsJob.h"
#include "platform/ComPtr.h"
#include "platform/SystemLibrary.h"
#include "reporting/Errors.h"
#include "resource.h"
#include "ui/DownloadProgress.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

#include <commctrl.h>

namespace
{

constexpr wchar_t Category[] = L"ProgressDialog";

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollIntervalMs = 250;
constexpr wchar_t kFileNamePlaceholder[] = L"%FILENAME%";

// The progress bar's window class comes from comctl32, which is not among the DLLs the program imports.
void RegisterProgressBarClass()
{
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

std::wstring FileText(IBackgroundCopyJob* job)
{
    std::wstring text = LocalizedStringFromResources(MessageDownloadingFile);
    CoTaskMemText name;
    if (SUCCEEDED(job->GetDisplayName(name.Put())))
    {
        const size_t at = text.find(kFileNamePlaceholder);
        if (at != std::wstring::npos)
            text.replace(at, std::size(kFileNamePlaceholder) - 1, name.OrEmpty());
    }
    return text;
}
} // namespace

CProgressDlg::CProgressDlg(IBackgroundCopyJob* job, ProgressDialogLink* link)
    : ModalDialog(IDD_PROGRESS), m_job(job), m_link(link)
{
}

void CProgressDlg::Run()
{
    RegisterProgressBarClass();
    DoModal();
    if (m_startError)
        std::rethrow_exception(m_startError);
}

bool CProgressDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        result = TRUE;
        return true;
    case WM_COPYJOB_PROGRESS:
        LOG_DEBUG(Category, L"OnProgress");
        OnJobChanged();
        return true;
    case WM_COPYJOB_DONE:
        LOG_DEBUG(Category, L"OnDone");
        OnJobChanged();
        return true;
    case WM_TIMER:
        if (wParam != kPollTimer)
            return false;
        OnJobChanged();
        return true;
    case WM_COMMAND:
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
    m_fileText = FileText(m_job);
    SetDlgItemTextW(Window(), IDC_PROGRESS_FILE, m_fileText.c_str());
    SetDlgItemTextW(Window(), IDCANCEL, LocalizedStringFromResources(MessageCancelButton).c_str());
    SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, ProgressBarRange));
    m_link->SetDialogWindow(Window());
    SetForegroundWindow(Window());
    try
    {
        CHECK_HRESULT(ResumeUnlessUnderWay(m_job));
    }
    catch (...)
    {
        m_startError = std::current_exception();
        Finish();
        return;
    }
    SetTimer(Window(), kPollTimer, kPollIntervalMs, nullptr);
    OnJobChanged(); // a job taken over may already be far along, or done
}

// Notifications and the timer meet here: the job's own state decides.
void CProgressDlg::OnJobChanged()
{
    if (m_asking)
        return;
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    if (FAILED(m_job->GetState(&state)))
    {
        Finish(); // the job or BITS is gone: the caller reads the job and reports
        return;
    }
    switch (state)
    {
    case BG_JOB_STATE_TRANSFERRED:
        m_job->Complete(); // the transferred notification may have been lost
        Finish();
        return;
    case BG_JOB_STATE_ACKNOWLEDGED:
    case BG_JOB_STATE_ERROR:
    case BG_JOB_STATE_CANCELLED:
        Finish();
        return;
    default:
        ShowProgress();
        return;
    }
}

void CProgressDlg::ShowProgress()
{
    BG_JOB_PROGRESS progress{};
    if (FAILED(m_job->GetProgress(&progress)) || !IsDownloadSizeKnown(progress.BytesTotal))
        return; // the template text and an empty bar until the size is known
    const std::uint64_t perMille = ProgressPerMille(progress.BytesTransferred, progress.BytesTotal);
    if (perMille == m_shownPerMille)
        return;
    m_shownPerMille = perMille;
    const std::wstring size = DownloadSizeText(LocalizedStringFromResources(MessageDownloadSize),
                                               progress.BytesTransferred, progress.BytesTotal);
    SetDlgItemTextW(Window(), IDC_PROGRESS_SIZE, size.c_str());
    SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(perMille), 0);
}

void CProgressDlg::OnCancel()
{
    LOG_DEBUG(Category, L"OnCancel");
    m_job->Suspend();
    m_asking = true;
    const int answer =
        PavexMessageBox(LocalizedStringFromResources(MessageCancelTitle),
                        LocalizedStringFromResources(MessageCancelQuestion), L"", BoxStyleYesNo);
    m_asking = false;
    if (answer == IDYES)
    {
        LOG_INFO(L"OnCancel", L"Cancel download dialog displayed, user chose to abort.");
        m_link->SetDialogWindow(nullptr);
        m_job->Cancel();
        Finish();
        return;
    }
    LOG_INFO(L"OnCancel", L"Cancel download dialog displayed, user declined to abort.");
    m_job->Resume();
    OnJobChanged();
}

void CProgressDlg::Finish()
{
    m_link->SetDialogWindow(nullptr);
    KillTimer(Window(), kPollTimer);
    End(0);
}
