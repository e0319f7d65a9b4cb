// The progress dialog against a download of the test's own: what BITS under Wine never reports (a known
// size, more than 4 GiB), the dialog's own readings when nothing posts, and the user's cancel reported.
#include "ui/ProgressDialog.h"

#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr std::uint64_t MiB = 1048576;

// A download whose readings the test sets: it ends after a given number of readings, and nothing ever
// posts a change to the dialog.
class FakeDownload : public DownloadControl
{
  public:
    DownloadReading reading;
    int readsUntilEnded = -1; // -1: never
    std::vector<HWND> opened;
    int closed = 0;
    std::vector<std::string> cancelReports;

    std::wstring DisplayName() override { return L"Fake.bin"; }
    void DialogOpened(HWND dialog) override { opened.push_back(dialog); }
    void DialogClosed() override { ++closed; }
    void JobChanged() override {}
    DownloadReading Read() override
    {
        if (readsUntilEnded > 0 && --readsUntilEnded == 0)
            reading.ended = true;
        return reading;
    }
    void CancelAsked() override { cancelReports.push_back("asked"); }
    void CancelAnswered(bool cancel) override
    {
        cancelReports.push_back(cancel ? "cancel" : "go on");
        if (cancel)
            reading.ended = true;
    }
};

struct SizeCase
{
    const char* name;
    std::uint64_t transferred;
    std::uint64_t total;
    const wchar_t* sizeLine;
    int barPosition;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressDialogSize : public testing::TestWithParam<SizeCase>
{
};

// The dialog reads the download on its timer: the size line and the bar show the 64-bit counts, and the
// dialog closes on the reading that says the download ended, although nothing posted a change.
TEST_P(ProgressDialogSize, ShowsTheCountsAndClosesWhenTheDownloadEnds)
{
    const SizeCase& c = GetParam();
    FakeDownload download;
    download.reading.transferred = c.transferred;
    download.reading.total = c.total;
    download.readsUntilEnded = 12; // about three seconds of polling

    std::wstring sizeLine;
    int barPosition = -1;
    ui::Response look;
    look.action = ui::Action::Leave;
    look.before = [&](HWND dialog)
    {
        wchar_t text[256] = {};
        GetDlgItemTextW(dialog, 1003, text, 256);
        sizeLine = text;
        barPosition = static_cast<int>(SendDlgItemMessageW(dialog, 1001, PBM_GETPOS, 0, 0));
    };
    ui::DialogWatcher watcher(GetCurrentProcessId(), {look});
    CProgressDlg dialog(download);
    dialog.Run();
    watcher.Stop();

    ASSERT_EQ(watcher.Seen().size(), 1u);
    const ui::DialogInfo seen = watcher.Seen()[0];
    EXPECT_EQ(seen.caption, L"Solmar Setup");
    EXPECT_NE(seen.text.find(L"Downloading Fake.bin..."), std::wstring::npos);
    EXPECT_EQ(sizeLine, c.sizeLine);
    EXPECT_EQ(barPosition, c.barPosition);
    ASSERT_EQ(download.opened.size(), 1u); // told the window once, and the closing
    EXPECT_NE(download.opened[0], nullptr);
    EXPECT_EQ(download.closed, 1);
    EXPECT_TRUE(download.cancelReports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressDialogSize,
    testing::Values(SizeCase{"Half", 5 * MiB, 10 * MiB, L"5 of 10 MB", 500},
                    SizeCase{"JustBelowOneMegabyte", 1048000, 1048575, L"0 of 0 MB", 999},
                    SizeCase{"OverFourGiB", 5 * 1024 * MiB, 6 * 1024 * MiB, L"5120 of 6144 MB", 833},
                    SizeCase{"UnknownSize", 3 * MiB, ~std::uint64_t{0}, L"Progress...", 0},
                    SizeCase{"ZeroSize", 0, 0, L"Progress...", 0}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A download that has ended when the dialog opens (a job taken over, already failed) closes it at once.
TEST(ProgressDialog, ClosesAtOnceOnADownloadThatHasEnded)
{
    FakeDownload download;
    download.reading.ended = true;
    CProgressDlg dialog(download);
    dialog.Run();
    EXPECT_EQ(download.opened.size(), 1u);
    EXPECT_EQ(download.closed, 1);
}

// A download that cannot start ends the dialog; the error comes out of Run.
TEST(ProgressDialog, AnErrorStartingTheDownloadIsRaisedAgain)
{
    class Refusing : public FakeDownload
    {
        void DialogOpened(HWND) override { throw std::runtime_error("no start"); }
    } download;
    CProgressDlg dialog(download);
    EXPECT_THROW(dialog.Run(), std::runtime_error);
    EXPECT_EQ(download.closed, 1);
}

// The cancel question: No reports "go on" and keeps the dialog open, Yes reports "cancel" and closes it.
TEST(ProgressDialog, CancelQuestionReportsTheAnswer)
{
    FakeDownload download;
    const ui::Response drive = ui::AnswerCancelQuestions({IDNO, IDYES});
    ui::DialogWatcher watcher(GetCurrentProcessId(), {drive});
    CProgressDlg dialog(download);
    dialog.Run();
    watcher.Stop();
    EXPECT_EQ(download.cancelReports, (std::vector<std::string>{"asked", "go on", "asked", "cancel"}));
    EXPECT_EQ(download.closed, 1);
}
} // namespace
