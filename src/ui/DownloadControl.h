#pragma once
// The download behind the progress dialog, as the dialog and the job's notifications report to it. The
// download client implements it and alone acts on the job: it starts, pauses, completes and cancels it.

#include "ui/DownloadProgress.h"

#include <windows.h>

#include <cstdint>
#include <string>

// Posted to the dialog when the download changed; the dialog then reads it.
inline constexpr UINT WM_DOWNLOAD_CHANGED = WM_APP + 1000;

// Where a download stands, as the dialog shows it.
struct DownloadReading
{
    bool ended = false; // done, failed or cancelled: the dialog closes
    std::uint64_t transferred = 0;
    std::uint64_t total = UnknownDownloadSize;
};

class DownloadControl
{
  public:
    // The name of the file the dialog shows.
    virtual std::wstring DisplayName() = 0;
    // The dialog is open: the download starts, and posts WM_DOWNLOAD_CHANGED to the window until the
    // dialog closes. Raises when the download cannot start.
    virtual void DialogOpened(HWND dialog) = 0;
    virtual void DialogClosed() = 0;
    // A notification of the job: it moved on, was transferred, failed or was cancelled.
    virtual void JobChanged() = 0;
    // Where the download stands now; a transferred download is completed on this reading.
    virtual DownloadReading Read() = 0;
    // The user pressed Cancel: the download pauses while the question is open, then is cancelled or
    // goes on.
    virtual void CancelAsked() = 0;
    virtual void CancelAnswered(bool cancel) = 0;

  protected:
    ~DownloadControl() = default;
};
