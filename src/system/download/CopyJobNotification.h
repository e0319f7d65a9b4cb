#pragma once
// The BITS callback of a foreground job: logs the job's events and reports each to the download that
// owns the job, which acts on it. Created on the heap with a reference count (MakeCopyJobNotification);
// BITS calls it on the main thread through COM, and may still call it after it was detached, so the
// owner disconnects it first.

#include "platform/ComPtr.h"
#include "ui/DownloadControl.h"

#include <bits.h>

class CCopyJobNotification : public IBackgroundCopyCallback
{
  public:
    CCopyJobNotification(const CCopyJobNotification&) = delete;
    CCopyJobNotification& operator=(const CCopyJobNotification&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IBackgroundCopyCallback
    HRESULT STDMETHODCALLTYPE JobTransferred(IBackgroundCopyJob* job) override;
    HRESULT STDMETHODCALLTYPE JobError(IBackgroundCopyJob* job, IBackgroundCopyError* error) override;
    HRESULT STDMETHODCALLTYPE JobModification(IBackgroundCopyJob* job, DWORD reserved) override;

    // Reports nothing more from now on.
    void Disconnect() { m_download = nullptr; }

  private:
    friend ComPtr<CCopyJobNotification> MakeCopyJobNotification(DownloadControl& download);
    explicit CCopyJobNotification(DownloadControl& download) : m_download(&download) {}
    virtual ~CCopyJobNotification() = default;

    LONG m_references = 0;
    DownloadControl* m_download;
};

// A new notification object reporting to the download, holding its first reference.
ComPtr<CCopyJobNotification> MakeCopyJobNotification(DownloadControl& download);
