/*
 * Implements the BITS callback object: a reference count that deletes the object at zero, and job
 * events turned into messages posted to the dialog window set by SetDialogWindow. Transfer, error
 * and cancellation post WM_COPYJOB_DONE, and a transferring job posts WM_COPYJOB_PROGRESS only
 * when its per-mille progress changes. With no dialog window set, transfer and modification events
 * do nothing, while an error is still logged.
 */
#include "engine/download/CopyJobNotification.h"

#include "logging/Log.h"
#include "ui/DownloadProgress.h"

namespace
{
constexpr wchar_t Category[] = L"CopyJobNotification";

// The callback interface, from its documentation.
constexpr IID kIidBackgroundCopyCallback = {
    0x97EA99C7, 0x0186, 0x4AD4, {0x8D, 0xF9, 0xC5, 0xB4, 0xE0, 0xED, 0x6B, 0x22}};

LANGID ThreadLanguage()
{
    return LANGIDFROMLCID(GetThreadLocale());
}

void LogJobState(BG_JOB_STATE state)
{
    switch (state)
    {
    case BG_JOB_STATE_QUEUED:
        LOG_INFO(Category, L"Job state: queued.");
        break;
    case BG_JOB_STATE_CONNECTING:
        LOG_INFO(Category, L"Job state: connecting.");
        break;
    case BG_JOB_STATE_TRANSFERRING:
        LOG_INFO(Category, L"Job state: transferring.");
        break;
    case BG_JOB_STATE_SUSPENDED:
        LOG_INFO(Category, L"Job state: suspended.");
        break;
    case BG_JOB_STATE_ERROR:
        LOG_ERROR(Category, L"Job state: error. Download job failed.");
        break;
    case BG_JOB_STATE_TRANSIENT_ERROR:
        LOG_WARNING(Category, L"Job state: transient error.");
        break;
    case BG_JOB_STATE_TRANSFERRED:
        LOG_INFO(Category, L"Job state: transferred. Download complete.");
        break;
    case BG_JOB_STATE_ACKNOWLEDGED:
        LOG_INFO(Category,
                 L"Job state: acknowledged (job has completed successfully and Complete has been called).");
        break;
    case BG_JOB_STATE_CANCELLED:
        LOG_INFO(Category, L"Job state: cancelled.");
        break;
    default:
        LOG_DEBUG(Category, L"Copy job state %d", static_cast<int>(state));
        break;
    }
}
} // namespace

ComPtr<CCopyJobNotification> MakeCopyJobNotification()
{
    // A COM object owns itself through its reference count: Release deletes it.
    return ComPtr<CCopyJobNotification>::Share(new CCopyJobNotification());
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::QueryInterface(REFIID interfaceId, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // IUnknown and the callback interface share one pointer; any other interface leaves *object
    // null.
    if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, kIidBackgroundCopyCallback))
    {
        *object = static_cast<IBackgroundCopyCallback*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CCopyJobNotification::AddRef()
{
    // Interlocked keeps the count exact even if calls come from more than one thread.
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE CCopyJobNotification::Release()
{
    const LONG references = InterlockedDecrement(&m_references);
    // The local copy is returned because no member may be read after delete this.
    if (references == 0)
        delete this;
    return static_cast<ULONG>(references);
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::JobTransferred(IBackgroundCopyJob* job)
{
    if (m_dialog == nullptr)
        return S_OK;
    LOG_DEBUG(Category, L"Job transferred notification received, posting done message to the dialog.");
    PostMessageW(m_dialog, WM_COPYJOB_DONE, 0, 0);
    // Complete makes BITS hand over the downloaded files; without a dialog window this callback
    // leaves the job uncompleted.
    job->Complete();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::JobError(IBackgroundCopyJob* job, IBackgroundCopyError* error)
{
    CoTaskMemText name;
    CoTaskMemText description;
    job->GetDisplayName(name.Put());
    // The description comes in the thread's language.
    error->GetErrorDescription(ThreadLanguage(), description.Put());
    LOG_ERROR(Category, L"Job error notification received, job '%s', error '%s'.", name.OrEmpty(),
              description.OrEmpty());
    // An error posts the same message as success and cancellation, so the message alone does not
    // tell them apart.
    if (m_dialog != nullptr)
        PostMessageW(m_dialog, WM_COPYJOB_DONE, 0, 0);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::JobModification(IBackgroundCopyJob* job, DWORD)
{
    if (m_dialog == nullptr)
        return S_OK;
    // The initial value is never used, because a failed GetState returns first.
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    if (FAILED(job->GetState(&state)))
        return S_OK;
    LogJobState(state);
    if (state == BG_JOB_STATE_CANCELLED)
    {
        PostMessageW(m_dialog, WM_COPYJOB_DONE, 0, 0);
        return S_OK;
    }
    if (state != BG_JOB_STATE_TRANSFERRING)
        return S_OK;
    BG_JOB_PROGRESS progress{};
    if (FAILED(job->GetProgress(&progress)))
        return S_OK;
    const std::uint64_t perMille = ProgressPerMille(progress.BytesTransferred, progress.BytesTotal);
    // Posts only when the per-mille value changes; m_lastPerMille starts at 0, so a transfer still
    // at 0 posts nothing.
    if (perMille == m_lastPerMille)
        return S_OK;
    LOG_DEBUG(Category,
              L"Job modified notification received, progress %I64u (%I64u bytes received of %I64u bytes), "
              L"posting progress message to the dialog.",
              perMille, progress.BytesTransferred, progress.BytesTotal);
    // The message carries no numbers: both parameters are 0.
    PostMessageW(m_dialog, WM_COPYJOB_PROGRESS, 0, 0);
    m_lastPerMille = perMille;
    return S_OK;
}
