// A foreground job run by the client behind the real progress dialog, on a job of the test's own: the
// client alone starts, completes, pauses and cancels it, with or without its notification attached.
#include "system/download/BitsClient.h"

#include "FakeBitsJob.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct AttachCase
{
    const char* name;
    HRESULT attachResult;
    std::vector<bool> notifyInterfaces; // what the client set on the job, in order
};

void PrintTo(const AttachCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForegroundDownload : public testing::TestWithParam<AttachCase>
{
};

// Whether the notification could be attached or not, the job is resumed, read on the dialog's timer to
// its end and completed; a notification attached is detached again.
TEST_P(ForegroundDownload, ResumedFollowedToItsEndAndCompleted)
{
    const AttachCase& c = GetParam();
    FakeBitsJob job;
    job.attachResult = c.attachResult;
    job.readsUntilTransferred = 8; // about two seconds of polling
    ui::Response leave;
    leave.action = ui::Action::Leave;
    ui::DialogWatcher watcher(GetCurrentProcessId(), {leave});
    BitsClient client;
    client.RunWithProgressDialog(&job);
    watcher.Stop();

    EXPECT_EQ(watcher.Seen().size(), 1u);
    EXPECT_TRUE(watcher.Unexpected().empty());
    EXPECT_EQ(job.resumes, 1);
    EXPECT_EQ(job.completes, 1);
    EXPECT_EQ(job.cancels, 0);
    EXPECT_EQ(job.state, BG_JOB_STATE_ACKNOWLEDGED);
    EXPECT_EQ(job.notifyInterfaces, c.notifyInterfaces);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForegroundDownload,
                         testing::Values(AttachCase{"NotificationRefused", E_NOTIMPL, {true}},
                                         AttachCase{"NotificationAttached", S_OK, {true, false}}),
                         [](const testing::TestParamInfo<AttachCase>& info)
                         { return std::string(info.param.name); });

// A job that fails while nobody notifies ends the dialog on the next reading, neither completed nor
// cancelled.
TEST(ForegroundDownloadEnd, AFailedJobIsLeftAsItIs)
{
    FakeBitsJob job;
    job.state = BG_JOB_STATE_ERROR;
    BitsClient client;
    client.RunWithProgressDialog(&job);
    EXPECT_EQ(job.completes, 0);
    EXPECT_EQ(job.cancels, 0);
    EXPECT_EQ(job.state, BG_JOB_STATE_ERROR);
}

// The user's cancel: the job is suspended while the question is open; No resumes it, Yes cancels it.
TEST(ForegroundDownloadEnd, CancelQuestionNoResumesYesCancels)
{
    FakeBitsJob job;
    bool suspendedWhileAsking = false;
    const ui::Response drive = ui::AnswerCancelQuestions(
        {IDNO, IDYES}, [&] { suspendedWhileAsking = job.state == BG_JOB_STATE_SUSPENDED; });
    ui::DialogWatcher watcher(GetCurrentProcessId(), {drive});
    BitsClient client;
    client.RunWithProgressDialog(&job);
    watcher.Stop();
    EXPECT_TRUE(suspendedWhileAsking);
    EXPECT_EQ(job.suspends, 2);
    EXPECT_EQ(job.resumes, 2); // on opening and after No
    EXPECT_EQ(job.cancels, 1);
    EXPECT_EQ(job.state, BG_JOB_STATE_CANCELLED);
}
} // namespace
