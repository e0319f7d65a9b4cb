/*
 * Checks the BITS helpers: when a job's state counts as success, and how a job's GUID turns into
 * text and back again.
 */
#include "system/download/BitsClient.h"

#include <gtest/gtest.h>

namespace
{
TEST(DownloadOutcome, ForegroundNeedsAcknowledgedBackgroundNeedsAJobUnderWay)
{
    struct Case
    {
        BG_JOB_STATE state;
        bool foreground;
        bool background;
    };
    const Case cases[] = {
        {BG_JOB_STATE_QUEUED, false, true},       {BG_JOB_STATE_CONNECTING, false, true},
        {BG_JOB_STATE_TRANSFERRING, false, true}, {BG_JOB_STATE_SUSPENDED, false, false},
        {BG_JOB_STATE_ERROR, false, false},       {BG_JOB_STATE_TRANSIENT_ERROR, false, true},
        {BG_JOB_STATE_TRANSFERRED, false, true},  {BG_JOB_STATE_ACKNOWLEDGED, true, true},
        {BG_JOB_STATE_CANCELLED, false, false},
    };
    // In the foreground only an acknowledged job succeeds. In the background every state except
    // suspended, error and cancelled counts, a transient error included.
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsDownloadSuccess(c.state, false), c.foreground) << "state " << c.state;
        EXPECT_EQ(IsDownloadSuccess(c.state, true), c.background) << "state " << c.state;
    }
}

TEST(JobId, IsTheGuidInRegistryFormatWithUpperCaseLetters)
{
    const GUID id = {0x1a2b3c4d, 0xabcd, 0xef01, {0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89}};
    EXPECT_EQ(JobIdText(id), L"{1A2B3C4D-ABCD-EF01-ABCD-EF0123456789}");
    // JobGuid reads back exactly what JobIdText writes.
    EXPECT_TRUE(IsEqualGUID(JobGuid(JobIdText(id)), id));
}

TEST(JobId, TextThatIsNoGuidGivesTheZeroGuid)
{
    // Empty text, ordinary words and a GUID one digit short all give the zero GUID.
    for (const wchar_t* text : {L"", L"not a guid", L"{1A2B3C4D-ABCD-EF01-ABCD-EF012345678}"})
        EXPECT_TRUE(IsEqualGUID(JobGuid(text), GUID{})) << testing::PrintToString(std::wstring(text));
    // Lower case is read too.
    EXPECT_FALSE(IsEqualGUID(JobGuid(L"{1a2b3c4d-abcd-ef01-abcd-ef0123456789}"), GUID{}));
}
} // namespace
