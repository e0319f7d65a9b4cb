/*
 * Downloads files through BITS and reports on the job behind the progress dialog. Download creates
 * the BITS manager on first use. It then either starts or reuses a background job, or goes through
 * RunForeground, which first tries to take over this run's background job for the same URI.
 * Foreground jobs run inside RunWithProgressDialog, which sets m_foreground for the dialog's life;
 * the dialog and the job's notification then call the DownloadControl methods, which read,
 * complete, suspend, resume or cancel that job. Download reads the job's final state; on failure
 * it logs BITS's error, shows the failure box and cancels the job.
 */
#include "system/download/BitsClient.h"

#include "logging/Log.h"
#include "reporting/Errors.h"
#include "system/ComApartment.h"
#include "system/download/CopyJobNotification.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"
#include "ui/ProgressDialog.h"

#include <algorithm>
#include <cwctype>

namespace
{
constexpr char Category[] = "Download";

// The BITS manager class and interface, from their documentation.
constexpr CLSID kClsidBackgroundCopyManager = {
    0x4991D34B, 0x80A1, 0x4291, {0x83, 0xB6, 0x33, 0x28, 0x36, 0x6B, 0x90, 0x97}};
constexpr IID kIidBackgroundCopyManager = {
    0x5CE34C0D, 0x0DC9, 0x4C1F, {0x89, 0x7C, 0xDA, 0xA1, 0xB7, 0x8C, 0xEE, 0x7C}};
// Lets COM start the manager in whichever kind of server is registered for it.
constexpr DWORD kManagerContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
// BITS waits at least this long before retrying a background job after a transient error.
constexpr ULONG kBackgroundRetryDelaySeconds = 60;

// Resuming a job that is already under way changes nothing on Windows; Wine refuses it (BG_E_EMPTY once
// the file is in, while the job still says it is transferring, or once it is transferred). Such a job
// needs no resume: S_OK then, else the result of Resume.
HRESULT ResumeUnlessUnderWay(IBackgroundCopyJob* job)
{
    const HRESULT resumed = job->Resume();
    if (SUCCEEDED(resumed))
        return resumed;
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    // A job whose state cannot be read counts as not under way, so the failed Resume result is
    // returned.
    const bool underWay = SUCCEEDED(job->GetState(&state)) &&
                          (state == BG_JOB_STATE_QUEUED || state == BG_JOB_STATE_CONNECTING ||
                           state == BG_JOB_STATE_TRANSFERRING || state == BG_JOB_STATE_TRANSFERRED);
    return underWay ? S_OK : resumed;
}

void LogJobError(IBackgroundCopyJob* job)
{
    ComPtr<IBackgroundCopyError> error;
    // Each of the three queries stops at its first failure, with a line saying which step failed.
    if (FAILED(job->GetError(error.Put())))
    {
        LOG_ERROR(Category, L"Failed to download file, failed to retrieve copy job's error information.");
        return;
    }
    BG_ERROR_CONTEXT context = BG_ERROR_CONTEXT_NONE;
    HRESULT code = S_OK;
    if (FAILED(error->GetError(&context, &code)))
    {
        LOG_ERROR(Category, L"Failed to download file, failed to retrieve error information.");
        return;
    }
    CoTaskMemText description;
    // The description is asked for in the language of the thread's locale.
    if (FAILED(error->GetErrorDescription(LANGIDFROMLCID(GetThreadLocale()), description.Put())))
    {
        LOG_ERROR(Category, L"Failed to download file, failed to retrieve error description.");
        return;
    }
    LOG_ERROR(Category, L"Failed to download file. BITS context %d, description: %s",
              static_cast<int>(context), description.OrEmpty());
}
} // namespace

void DeleteDownloadTarget(const std::wstring& targetPath)
{
    const DWORD attributes = GetFileAttributesW(targetPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    // DeleteFileW refuses read-only files, so that bit is cleared first. Its result is not
    // checked, since a failed delete is logged anyway.
    SetFileAttributesW(targetPath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileW(targetPath.c_str()))
        return;
    const DWORD error = GetLastError();
    LOG_ERROR(Category, L"Failed to delete target file '%s' with attributes 0x%X, GetLastError: 0x%X, '%s'.",
              targetPath.c_str(), attributes, error, FormatSystemMessage(error, nullptr, 0).c_str());
}

void ShowDownloadFailed()
{
    PavexMessageBox(LocalizedStringFromResources(MessageDownloadFailedTitle),
                    LocalizedStringFromResources(MessageDownloadFailed), L"error", BoxStyleDefault);
}

bool IsDownloadSuccess(BG_JOB_STATE state, bool background)
{
    // Acknowledged means Complete was called, so the file is at its target; this counts as success
    // for both kinds of download.
    if (state == BG_JOB_STATE_ACKNOWLEDGED)
        return true;
    if (!background)
        return false;
    switch (state)
    {
    case BG_JOB_STATE_QUEUED:
    case BG_JOB_STATE_CONNECTING:
    case BG_JOB_STATE_TRANSFERRING:
    case BG_JOB_STATE_TRANSIENT_ERROR:
    case BG_JOB_STATE_TRANSFERRED:
        return true;
    default:
        return false;
    }
}

std::wstring JobIdText(const GUID& id)
{
    // Room for the 38 characters of a braced GUID plus the terminator.
    wchar_t text[39] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    std::wstring result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return result;
}

GUID JobGuid(const std::wstring& jobId)
{
    GUID id{};
    if (FAILED(IIDFromString(jobId.c_str(), &id)))
        return GUID{};
    return id;
}

bool BitsClient::Download(const std::wstring& uri, const std::wstring& displayName,
                          const std::wstring& targetPath, bool background, std::wstring& jobId,
                          bool& foundExisting)
{
    // Runs before the manager exists, so even a download that fails to start leaves no old file at
    // the target.
    DeleteDownloadTarget(targetPath);
    try
    {
        // The manager is made once per client and reused by every later download and lookup.
        if (!m_manager)
        {
            LOG_INFO(Category, L"Creating BITS background copy manager.");
            EnterComApartment();
            CHECK_HRESULT(CoCreateInstance(kClsidBackgroundCopyManager, nullptr, kManagerContext,
                                           kIidBackgroundCopyManager, m_manager.PutVoid()));
        }
        const ComPtr<IBackgroundCopyJob> job =
            background ? StartBackground(uri, displayName, targetPath, jobId)
                       : RunForeground(uri, displayName, targetPath, jobId, foundExisting);
        BG_JOB_STATE state = BG_JOB_STATE_ERROR;
        // For a foreground job this is read after the dialog has ended; for a background job,
        // right after it was resumed.
        CHECK_HRESULT(job->GetState(&state));
        if (IsDownloadSuccess(state, background))
            return true;
        LogJobError(job.Get());
        ShowDownloadFailed();
        // Cancelling removes the failed job from BITS, so it does not linger into later runs.
        job->Cancel();
        return false;
    }
    catch (const _com_error& error)
    {
        // Only _com_error is handled here; any other exception leaves Download.
        LOG_ERROR(Category, L"COM error '0x%X', '%s", static_cast<unsigned>(error.Error()),
                  ComErrorMessage(error.Error()).c_str());
        ShowDownloadFailed();
        return false;
    }
}

ComPtr<IBackgroundCopyJob> BitsClient::FindJob(const std::wstring& jobId)
{
    ComPtr<IBackgroundCopyJob> job;
    if (FAILED(m_manager->GetJob(JobGuid(jobId), job.Put())))
        job.Reset();
    return job;
}

ComPtr<IBackgroundCopyJob> BitsClient::CreateJob(const std::wstring& uri, const std::wstring& displayName,
                                                 const std::wstring& targetPath, std::wstring& jobId)
{
    GUID id{};
    ComPtr<IBackgroundCopyJob> job;
    CHECK_HRESULT(m_manager->CreateJob(displayName.c_str(), BG_JOB_TYPE_DOWNLOAD, &id, job.Put()));
    CHECK_HRESULT(job->AddFile(uri.c_str(), targetPath.c_str()));
    // jobId is written only once the job exists and has its file, so a raise leaves the caller's
    // ID unchanged.
    jobId = JobIdText(id);
    return job;
}

ComPtr<IBackgroundCopyJob> BitsClient::StartBackground(const std::wstring& uri,
                                                       const std::wstring& displayName,
                                                       const std::wstring& targetPath, std::wstring& jobId)
{
    ComPtr<IBackgroundCopyJob> job;
    // An ID from an earlier run is reused while BITS still holds its job. That job keeps the URI
    // and target it was created with.
    if (!jobId.empty())
    {
        job = FindJob(jobId);
        if (job)
            LOG_INFO(Category, L"Found existing copy job with JobID '%s'.", jobId.c_str());
        else
            LOG_WARNING(Category, L"Could not find copy job with JobID '%s'.", jobId.c_str());
    }
    if (!job)
    {
        LOG_INFO(Category, L"Creating BITS job with normal priority.");
        job = CreateJob(uri, displayName, targetPath, jobId);
        CHECK_HRESULT(job->SetMinimumRetryDelay(kBackgroundRetryDelaySeconds));
    }
    // Recorded so a later foreground download of the same URI can take the job over, and so
    // CancelBackgroundCopyJobs can cancel it. A second background download of the URI replaces the
    // ID.
    m_backgroundJobs[uri] = jobId;
    // Set on both paths, so a reused job goes back to normal priority whatever priority it had.
    CHECK_HRESULT(job->SetPriority(BG_JOB_PRIORITY_NORMAL));
    CHECK_HRESULT(ResumeUnlessUnderWay(job.Get()));
    return job;
}

ComPtr<IBackgroundCopyJob> BitsClient::TakeOverBackgroundJob(const std::wstring& uri, std::wstring& jobId,
                                                             bool& foundExisting)
{
    const auto entry = m_backgroundJobs.find(uri);
    if (entry == m_backgroundJobs.end())
        return {};
    const std::wstring backgroundId = entry->second;
    // Erased before the lookup, so the job is no longer among the background jobs to cancel,
    // whether or not it is found.
    m_backgroundJobs.erase(entry);
    ComPtr<IBackgroundCopyJob> job = FindJob(backgroundId);
    if (!job)
    {
        LOG_WARNING(Category, L"Could not find existing copy job with JobID '%s'.", backgroundId.c_str());
        return {};
    }
    jobId = backgroundId;
    foundExisting = true;
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    CHECK_HRESULT(job->GetState(&state));
    LOG_INFO(Category, L"Found existing copy job with JobID '%s', state %d.", backgroundId.c_str(),
             static_cast<int>(state));
    // A finished transfer needs only Complete, which makes the file available and the state
    // acknowledged. Its result is only logged; Download judges by the state it reads next.
    if (state == BG_JOB_STATE_TRANSFERRED)
    {
        const HRESULT completed = job->Complete();
        LOG_INFO(Category,
                 L"Existing copy job state is 'transferred', state set to complete with result 0x%08X.",
                 static_cast<unsigned>(completed));
    }
    else
    {
        LOG_INFO(
            Category,
            L"Existing copy job is running, setting priority to foreground and displaying progress dialog.");
        CHECK_HRESULT(job->SetPriority(BG_JOB_PRIORITY_FOREGROUND));
        RunWithProgressDialog(job.Get());
    }
    return job;
}

ComPtr<IBackgroundCopyJob> BitsClient::RunForeground(const std::wstring& uri, const std::wstring& displayName,
                                                     const std::wstring& targetPath, std::wstring& jobId,
                                                     bool& foundExisting)
{
    LOG_INFO(Category, L"Checking for an existing copy job from a background download.");
    // An empty result means no background job of this run could be taken over, so a new job is
    // made.
    if (ComPtr<IBackgroundCopyJob> job = TakeOverBackgroundJob(uri, jobId, foundExisting))
        return job;
    LOG_INFO(Category, L"Creating BITS job with foreground priority.");
    ComPtr<IBackgroundCopyJob> job = CreateJob(uri, displayName, targetPath, jobId);
    CHECK_HRESULT(job->SetPriority(BG_JOB_PRIORITY_FOREGROUND));
    RunWithProgressDialog(job.Get());
    return job;
}

void BitsClient::CancelBackgroundCopyJobs()
{
    constexpr char Category[] = "CancelBackgroundCopyJobs";
    LOG_INFO(Category, L"Checking for background copy jobs.");
    for (const auto& [uri, jobId] : m_backgroundJobs)
    {
        LOG_INFO(Category, L"Cancelling background copy job with source URI '%s', JobID '%s'.", uri.c_str(),
                 jobId.c_str());
        if (const ComPtr<IBackgroundCopyJob> job = FindJob(jobId))
            job->Cancel();
        else
            LOG_WARNING(Category, L"Could not find copy job.");
    }
}

void BitsClient::RunWithProgressDialog(IBackgroundCopyJob* job)
{
    constexpr char Category[] = "RunProgressDialog";
    // Read and the cancel methods act through this pointer, so it must be set before the dialog
    // runs.
    m_foreground = job;
    const ComPtr<CCopyJobNotification> notification = MakeCopyJobNotification(*this);
    // Ends the reports however the dialog ends, also when starting the job raised an error.
    struct Reports
    {
        BitsClient& client;
        CCopyJobNotification& notification;
        bool attached = false;
        // Runs before the notification's ComPtr is released, since reports is declared after it,
        // so the notification is still alive here.
        ~Reports()
        {
            notification.Disconnect();
            if (attached)
                client.m_foreground->SetNotifyInterface(nullptr);
            client.m_foreground = nullptr;
        }
    } reports{*this, *notification.Get()};

    // Through the notification, BITS reports transfers, errors and changes to the job, which
    // arrive as JobChanged.
    const HRESULT attached =
        job->SetNotifyInterface(static_cast<IBackgroundCopyCallback*>(notification.Get()));
    reports.attached = SUCCEEDED(attached);
    if (!reports.attached)
        LOG_ERROR(Category, L"Failed to set the notify interface on the BITS job, result 0x%08X.",
                  static_cast<unsigned>(attached));
    else if (const HRESULT flagged = job->SetNotifyFlags(BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR |
                                                         BG_NOTIFY_JOB_MODIFICATION);
             FAILED(flagged))
        LOG_ERROR(Category, L"Failed to set the notify flags on the BITS job, result 0x%08X.",
                  static_cast<unsigned>(flagged));
    // Without notifications the dialog's own readings follow the job to its end.
    CProgressDlg dialog(*this);
    // Returns once the dialog closes; the job is started by DialogOpened, not here.
    dialog.Run();
}

std::wstring BitsClient::DisplayName()
{
    CoTaskMemText name;
    // An empty name when BITS cannot give one.
    return SUCCEEDED(m_foreground->GetDisplayName(name.Put())) ? std::wstring(name.OrEmpty())
                                                               : std::wstring();
}

void BitsClient::DialogOpened(HWND dialog)
{
    m_dialog = dialog;
    // The job is resumed only once the dialog window exists, so the first change report has a
    // window to be posted to.
    CHECK_HRESULT(ResumeUnlessUnderWay(m_foreground));
}

void BitsClient::DialogClosed()
{
    m_dialog = nullptr;
}

void BitsClient::JobChanged()
{
    // Only posts WM_DOWNLOAD_CHANGED to the dialog. With no dialog open, or after a confirmed
    // cancel cleared m_dialog, the report is dropped.
    if (m_dialog != nullptr)
        PostMessageW(m_dialog, WM_DOWNLOAD_CHANGED, 0, 0);
}

DownloadReading BitsClient::Read()
{
    DownloadReading reading;
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    if (FAILED(m_foreground->GetState(&state)))
    {
        reading.ended = true; // the job or BITS is gone: the caller reads the job and reports
        return reading;
    }
    switch (state)
    {
    case BG_JOB_STATE_TRANSFERRED:
        // Complete makes the file available at its target; Download's next GetState then sees
        // acknowledged, a success.
        m_foreground->Complete();
        reading.ended = true;
        return reading;
    case BG_JOB_STATE_ACKNOWLEDGED:
    case BG_JOB_STATE_ERROR:
    case BG_JOB_STATE_CANCELLED:
        reading.ended = true;
        return reading;
    default:
        break;
    }
    BG_JOB_PROGRESS progress{};
    // If progress cannot be read, the counts keep their initial values and the job still counts as
    // running. Example: 3 MiB of 10 MiB gives transferred 3145728 and total 10485760. BytesTotal
    // may be BG_SIZE_UNKNOWN before BITS knows the size.
    if (SUCCEEDED(m_foreground->GetProgress(&progress)))
    {
        reading.transferred = progress.BytesTransferred;
        reading.total = progress.BytesTotal;
    }
    return reading;
}

void BitsClient::CancelAsked()
{
    // Suspended while the user is asked, so no more data arrives before the answer.
    m_foreground->Suspend();
}

void BitsClient::CancelAnswered(bool cancel)
{
    if (!cancel)
    {
        m_foreground->Resume();
        return;
    }
    m_dialog = nullptr; // its notification must not reach the closing dialog
    // The next Read sees the cancelled state and reports ended; Download then treats the download
    // as failed.
    m_foreground->Cancel();
}
