#pragma once
// The download progress dialog (template 128): the file, a bar in per mille and the size in megabytes
// of one download. It acts on no job: it tells the download when it opens and closes, reads it on a timer
// and whenever the download posts a change (a notification may never come, or come before the window
// existed), and reports the user's cancel. It closes once a reading says the download has ended.

#include "ui/DownloadControl.h"
#include "ui/ModalDialog.h"

#include <cstdint>
#include <exception>
#include <string>

class CProgressDlg : public ModalDialog
{
  public:
    // The download is not owned; it outlives the dialog.
    explicit CProgressDlg(DownloadControl& download);

    // Runs the dialog modally. An error raised while starting the download ends the dialog and is
    // raised again here.
    void Run();

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    void OnInitDialog();
    void OnDownloadChanged();
    void ShowProgress(const DownloadReading& reading);
    void OnCancel();
    void Finish();

    DownloadControl& m_download;
    std::wstring m_fileText;
    bool m_asking = false; // the cancel question is open: the download is paused, nothing ends the dialog
    std::uint64_t m_shownPerMille = ~std::uint64_t{0};
    std::exception_ptr m_startError;
};
