#pragma once
// The download progress dialog (template 128): the file, a bar in per mille and the size in megabytes
// of one BITS job. It starts the job when it opens and closes when the job is transferred, failed or
// cancelled. The job's notifications post to it while it is open, and it also reads the job's state
// itself on a timer, since a notification may never come (or came before the window existed).

#include "ui/ModalDialog.h"

#include <bits.h>

#include <cstdint>
#include <exception>
#include <string>

// Posted by the job's notifications; the dialog reads the 64-bit counts from the job itself.
inline constexpr UINT WM_COPYJOB_PROGRESS = WM_APP + 1000;
inline constexpr UINT WM_COPYJOB_DONE = WM_APP + 1001;

// The notification side: told the dialog's window when it opens, and null when it closes.
class ProgressDialogLink
{
  public:
    virtual void SetDialogWindow(HWND window) = 0;

  protected:
    ~ProgressDialogLink() = default;
};

class CProgressDlg : public ModalDialog
{
  public:
    // The job and the link are not owned; both outlive the dialog.
    CProgressDlg(IBackgroundCopyJob* job, ProgressDialogLink* link);

    // Runs the dialog modally. An error raised while starting the job ends the dialog and is raised
    // again here.
    void Run();

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    void OnInitDialog();
    void OnJobChanged();
    void ShowProgress();
    void OnCancel();
    void Finish();

    IBackgroundCopyJob* m_job;
    ProgressDialogLink* m_link;
    std::wstring m_fileText;
    bool m_asking = false; // the cancel question is open: the job is suspended, nothing ends the dialog
    std::uint64_t m_shownPerMille = ~std::uint64_t{0};
    std::exception_ptr m_startError;
};
