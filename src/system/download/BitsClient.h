#pragma once
// Downloads of single files through BITS, one client per run: foreground downloads behind the progress
// dialog, background downloads left to BITS, and the takeover of a background job by a later
// foreground download of the same URI. Jobs outlive the process; their IDs go back to the caller.
// The client alone acts on a job (resumes, suspends, completes, cancels): the progress dialog and the
// job's notification report to it.

#include "platform/ComPtr.h"
#include "ui/DownloadControl.h"

#include <bits.h>

#include <map>
#include <string>

class BitsClient : private DownloadControl
{
  public:
    // True when the file is in place (foreground) or under way (background); false after the failure was
    // shown to the user. `jobId` is read for a background download (a job of an earlier run) and always
    // set to the job used; `foundExisting` becomes true only when a foreground download took over a
    // background job of this run.
    bool Download(const std::wstring& uri, const std::wstring& displayName, const std::wstring& targetPath,
                  bool background, std::wstring& jobId, bool& foundExisting);

    // Cancels the background jobs of this run.
    void CancelBackgroundCopyJobs();

    // Runs a foreground job to its end behind the progress dialog: starts it, follows it through its
    // notification or, when that cannot be attached, by reading it on the dialog's timer alone, completes
    // it once transferred and cancels it when the user confirms. An error raised while starting the job
    // is raised again.
    void RunWithProgressDialog(IBackgroundCopyJob* job);

  private:
    // DownloadControl: the dialog's and the notification's reports on the foreground job.
    std::wstring DisplayName() override;
    void DialogOpened(HWND dialog) override;
    void DialogClosed() override;
    void JobChanged() override;
    DownloadReading Read() override;
    void CancelAsked() override;
    void CancelAnswered(bool cancel) override;

    ComPtr<IBackgroundCopyJob> StartBackground(const std::wstring& uri, const std::wstring& displayName,
                                               const std::wstring& targetPath, std::wstring& jobId);
    ComPtr<IBackgroundCopyJob> RunForeground(const std::wstring& uri, const std::wstring& displayName,
                                             const std::wstring& targetPath, std::wstring& jobId,
                                             bool& foundExisting);
    ComPtr<IBackgroundCopyJob> TakeOverBackgroundJob(const std::wstring& uri, std::wstring& jobId,
                                                     bool& foundExisting);
    ComPtr<IBackgroundCopyJob> CreateJob(const std::wstring& uri, const std::wstring& displayName,
                                         const std::wstring& targetPath, std::wstring& jobId);
    ComPtr<IBackgroundCopyJob> FindJob(const std::wstring& jobId);

    ComPtr<IBackgroundCopyManager> m_manager;
    std::map<std::wstring, std::wstring> m_backgroundJobs; // source URI -> job ID
    IBackgroundCopyJob* m_foreground = nullptr;            // the job behind the dialog, while it runs
    HWND m_dialog = nullptr;                               // the dialog's window, while it is open
};

// Deletes the file at a download's target path, read-only or not (a file left from an earlier attempt
// would make BITS fail; a refused download leaves none). A folder is left alone; a failure is logged.
void DeleteDownloadTarget(const std::wstring& targetPath);

// The box of a failed download: "Setup was unable to download a required file."
void ShowDownloadFailed();

// How a download ended, from its job's state: acknowledged, or for a background download still under
// way. BITS retries a job in a transient error by itself (a network that is not up yet), so a background
// job in that state is under way too; suspended, error and cancelled fail.
bool IsDownloadSuccess(BG_JOB_STATE state, bool background);

// A job ID as stored on script lines: the GUID in registry format with upper-case letters.
std::wstring JobIdText(const GUID& id);
// The GUID of a stored job ID; the all-zero GUID for a text that is not one.
GUID JobGuid(const std::wstring& jobId);
