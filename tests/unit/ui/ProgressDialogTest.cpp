// The progress dialog against a job of the test's own: what BITS under Wine never reports (a known size,
// more than 4 GiB) and what a lost notification leaves to the dialog's own reading of the job.
#include "ui/ProgressDialog.h"

#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>

namespace
{
constexpr std::uint64_t MiB = 1048576;

// A job whose state and progress the test sets; it turns "transferred" after a given number of state
// reads, and nothing ever notifies the dialog.
class FakeJob : public IBackgroundCopyJob
{
  public:
    std::atomic<BG_JOB_STATE> state{BG_JOB_STATE_SUSPENDED};
    std::atomic<int> readsUntilTransferred{-1}; // -1: never
    BG_JOB_PROGRESS progress{};
    std::atomic<int> resumes{0}, suspends{0}, completes{0}, cancels{0};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE Resume() override
    {
        ++resumes;
        if (state == BG_JOB_STATE_SUSPENDED)
            state = BG_JOB_STATE_TRANSFERRING;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Suspend() override
    {
        ++suspends;
        state = BG_JOB_STATE_SUSPENDED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Complete() override
    {
        ++completes;
        state = BG_JOB_STATE_ACKNOWLEDGED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Cancel() override
    {
        ++cancels;
        state = BG_JOB_STATE_CANCELLED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetState(BG_JOB_STATE* value) override
    {
        if (readsUntilTransferred > 0 && --readsUntilTransferred == 0)
            state = BG_JOB_STATE_TRANSFERRED;
        *value = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProgress(BG_JOB_PROGRESS* value) override
    {
        *value = progress;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR* value) override
    {
        static const wchar_t name[] = L"Fake.bin";
        *value = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(name)));
        std::memcpy(*value, name, sizeof(name));
        return S_OK;
    }

    // Not used by the dialog.
    HRESULT STDMETHODCALLTYPE AddFileSet(ULONG, BG_FILE_INFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddFile(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFiles(IEnumBackgroundCopyFiles**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetType(BG_JOB_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTimes(BG_JOB_TIMES*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetError(IBackgroundCopyError**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOwner(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPriority(BG_JOB_PRIORITY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPriority(BG_JOB_PRIORITY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNotifyFlags(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNotifyFlags(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNotifyInterface(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNotifyInterface(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMinimumRetryDelay(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMinimumRetryDelay(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNoProgressTimeout(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNoProgressTimeout(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetErrorCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProxySettings(BG_JOB_PROXY_USAGE, const WCHAR*, const WCHAR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetProxySettings(BG_JOB_PROXY_USAGE*, LPWSTR*, LPWSTR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TakeOwnership() override { return E_NOTIMPL; }
};

class Link : public ProgressDialogLink
{
  public:
    void SetDialogWindow(HWND window) override { windows.push_back(window); }
    std::vector<HWND> windows;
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

// The dialog reads the job on its timer: the size line and the bar show the 64-bit counts, and the
// transferred job is completed by the dialog itself although no notification came.
TEST_P(ProgressDialogSize, ShowsTheJobsCountsAndCompletesTheTransferredJob)
{
    const SizeCase& c = GetParam();
    FakeJob job;
    job.progress.BytesTransferred = c.transferred;
    job.progress.BytesTotal = c.total;
    job.readsUntilTransferred = 12; // about three seconds of polling
    Link link;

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
    CProgressDlg dialog(&job, &link);
    dialog.Run();
    watcher.Stop();

    ASSERT_EQ(watcher.Seen().size(), 1u);
    const ui::DialogInfo seen = watcher.Seen()[0];
    EXPECT_EQ(seen.caption, L"Solmar Setup");
    EXPECT_NE(seen.text.find(L"Downloading Fake.bin..."), std::wstring::npos);
    EXPECT_EQ(sizeLine, c.sizeLine);
    EXPECT_EQ(barPosition, c.barPosition);
    EXPECT_EQ(job.resumes, 1);
    EXPECT_EQ(job.completes, 1);
    EXPECT_EQ(job.state, BG_JOB_STATE_ACKNOWLEDGED);
    ASSERT_EQ(link.windows.size(), 2u); // told the window, then null before the end
    EXPECT_NE(link.windows[0], nullptr);
    EXPECT_EQ(link.windows[1], nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressDialogSize,
    testing::Values(SizeCase{"Half", 5 * MiB, 10 * MiB, L"5 of 10 MB", 500},
                    SizeCase{"JustBelowOneMegabyte", 1048000, 1048575, L"0 of 0 MB", 999},
                    SizeCase{"OverFourGiB", 5 * 1024 * MiB, 6 * 1024 * MiB, L"5120 of 6144 MB", 833},
                    SizeCase{"UnknownSize", 3 * MiB, ~std::uint64_t{0}, L"Progress...", 0},
                    SizeCase{"ZeroSize", 0, 0, L"Progress...", 0}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A job that fails while nobody notifies ends the dialog on the next reading, without completing it.
TEST(ProgressDialog, EndsOnAnErrorNoNotificationReported)
{
    FakeJob job;
    job.state = BG_JOB_STATE_ERROR;
    Link link;
    CProgressDlg dialog(&job, &link);
    dialog.Run();
    EXPECT_EQ(job.completes, 0);
    EXPECT_EQ(job.cancels, 0);
    EXPECT_EQ(job.state, BG_JOB_STATE_ERROR);
}

// No keeps the job going (suspended while asking, resumed after); Yes cancels it and ends the dialog.
TEST(ProgressDialog, CancelQuestionNoResumesYesCancels)
{
    FakeJob job;
    Link link;
    ui::Response drive;
    drive.matches = [](const ui::DialogInfo& info)
    { return info.HasButton(IDCANCEL) && !info.HasButton(IDYES); };
    drive.action = ui::Action::Leave;
    bool suspendedWhileAsking = false;
    drive.before = [&](HWND dialog)
    {
        for (const int answer : {IDNO, IDYES})
        {
            ui::PressButton(dialog, IDCANCEL);
            const auto question = ui::WaitForDialog(GetCurrentProcessId(), 10000, {dialog});
            if (!question)
                return;
            suspendedWhileAsking = job.state == BG_JOB_STATE_SUSPENDED;
            ui::PressButton(question->window, answer);
            Sleep(200);
        }
    };
    ui::DialogWatcher watcher(GetCurrentProcessId(), {drive});
    CProgressDlg dialog(&job, &link);
    dialog.Run();
    watcher.Stop();
    EXPECT_TRUE(suspendedWhileAsking);
    EXPECT_EQ(job.suspends, 2);
    EXPECT_EQ(job.resumes, 2); // on opening and after No
    EXPECT_EQ(job.cancels, 1);
    EXPECT_EQ(job.state, BG_JOB_STATE_CANCELLED);
}
} // namespace
