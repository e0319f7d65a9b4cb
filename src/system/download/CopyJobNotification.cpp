/*
 * Implements the COM callback object through which BITS reports a job's events. The factory wraps
 * a new heap object in a ComPtr that holds its first reference, and AddRef and Release keep an
 * interlocked count so the last Release deletes it. The three notifications log the event and
 * forward it to the DownloadControl through JobChanged, which decides what to do with the job.
 * Disconnect clears that pointer, so later notifications return S_OK without forwarding anything.
 */
#include "system/download/CopyJobNotification.h"

#include "logging/Log.h"

namespace
{
constexpr char Category[] = "CopyJobNotification";

// The callback interface, from its documentation.
constexpr IID kIidBackgroundCopyCallback = {
    0x97EA99C7, 0x0186, 0x4AD4, {0x8D, 0xF9, 0xC5, 0xB4, 0xE0, 0xED, 0x6B, 0x22}};

// Takes the language part of the thread locale, so that GetErrorDescription returns its text in
// the thread's language.
LANGID ThreadLanguage()
{
    return LANGIDFROMLCID(GetThreadLocale());
}

// Only the error state is logged as an error and the transient error as a warning; states not
// listed here are logged at debug level with their numeric value.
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

ComPtr<CCopyJobNotification> MakeCopyJobNotification(DownloadControl& download)
{
    // A COM object owns itself through its reference count: Release deletes it.
    return ComPtr<CCopyJobNotification>::Share(new CCopyJobNotification(download));
}

// Answers only for IUnknown and the callback interface, giving the same pointer for both. On
// success it calls AddRef so the caller's later Release balances it; otherwise it clears the out
// pointer.
HRESULT STDMETHODCALLTYPE CCopyJobNotification::QueryInterface(REFIID interfaceId, void** object)
{
    if (object == nullptr)
        return E_POINTER;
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
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE CCopyJobNotification::Release()
{
    // The count is read from the local value, because after delete this the member no longer
    // exists.
    const LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
        delete this;
    return static_cast<ULONG>(references);
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::JobTransferred(IBackgroundCopyJob*)
{
    // After Disconnect the notification is accepted but neither logged nor forwarded.
    if (m_download == nullptr)
        return S_OK;
    LOG_DEBUG(Category, L"Job transferred notification received.");
    m_download->JobChanged();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::JobError(IBackgroundCopyJob* job, IBackgroundCopyError* error)
{
    // Unlike the other notifications, the error is logged even after Disconnect; only the
    // forwarding depends on m_download.
    CoTaskMemText name;
    CoTaskMemText description;
    job->GetDisplayName(name.Put());
    error->GetErrorDescription(ThreadLanguage(), description.Put());
    LOG_ERROR(Category, L"Job error notification received, job '%s', error '%s'.", name.OrEmpty(),
              description.OrEmpty());
    if (m_download != nullptr)
        m_download->JobChanged();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CCopyJobNotification::JobModification(IBackgroundCopyJob* job, DWORD)
{
    if (m_download == nullptr)
        return S_OK;
    // The state is logged only when GetState succeeds, while JobChanged is called whatever
    // GetState returns.
    BG_JOB_STATE state = BG_JOB_STATE_ERROR;
    if (SUCCEEDED(job->GetState(&state)))
        LogJobState(state);
    m_download->JobChanged();
    return S_OK;
}
