#pragma once
// The BITS callback of a foreground job: turns the job's events into the progress dialog's messages
// while the dialog is open, and completes the job once it is transferred. Created on the heap with a
// reference count (MakeCopyJobNotification); BITS calls it on the main thread through COM.

#include "platform/ComPtr.h"
#include "ui/ProgressDialog.h"

#include <bits.h>

#include <cstdint>

class CCopyJobNotification : public IBackgroundCopyCallback, public ProgressDialogLink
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

    void SetDialogWindow(HWND window) override { m_dialog = window; }

  private:
    friend ComPtr<CCopyJobNotification> MakeCopyJobNotification();
    CCopyJobNotification() = default;
    virtual ~CCopyJobNotification() = default;

    LONG m_references = 0;
    HWND m_dialog = nullptr;
    std::uint64_t m_lastPerMille = 0;
};

// A new notification object holding its first reference.
ComPtr<CCopyJobNotification> MakeCopyJobNotification();
