// The restart at the end of a run: asked unless the run said "reboot now", performed only on Yes.
// The restart itself goes through the reboot seam, so the test session is never restarted.
#include "app/RestartOffer.h"
#include "SetupHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace
{

struct RestartCase
{
    const char* name;
    ExitCode returnCode;
    std::optional<int> answer; // the button pressed on the question; none when no question is expected
    bool restarts;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestartOffer : public testing::TestWithParam<RestartCase>
{
  protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_record =
            std::wstring(temp) + L"pavex-restart-offer-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
        DeleteFileW(m_record.c_str());
        SetEnvironmentVariableW(L"PAVEX_SEAM_REBOOT_LOG", m_record.c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"PAVEX_SEAM_REBOOT_LOG", nullptr);
        DeleteFileW(m_record.c_str());
    }

    std::wstring m_record;
};

TEST_P(RestartOffer, AsksUnlessRebootNowAndRestartsOnlyOnYes)
{
    const RestartCase& c = GetParam();
    std::vector<ui::Response> responses;
    if (c.answer)
        responses.push_back(ui::PressOn(L"You must restart your computer", *c.answer));
    ui::DialogWatcher watcher(GetCurrentProcessId(), responses);
    OfferRestart(c.returnCode);
    watcher.Stop();

    EXPECT_TRUE(watcher.Unexpected().empty());
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), c.answer ? 1u : 0u);
    if (c.answer)
    {
        EXPECT_EQ(seen[0].caption, L"Solmar Setup");
        EXPECT_EQ(seen[0].text,
                  L"Setup is complete. You must restart your computer for the changes to take effect. "
                  L"Restart now?");
        EXPECT_TRUE(seen[0].HasButton(IDYES) && seen[0].HasButton(IDNO));
    }
    const auto record = e2e::ReadFileBytes(m_record);
    if (c.restarts)
    {
        ASSERT_TRUE(record.has_value());
        // EWX_REBOOT, not forced, with a planned application-installation reason.
        EXPECT_EQ(*record, "ExitWindowsEx 0x2 0x80040002\r\n");
    }
    else
    {
        EXPECT_FALSE(record.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestartOffer,
                         testing::Values(RestartCase{"RebootNowWithoutQuestion", ExitRebootNow, std::nullopt,
                                                     true},
                                         RestartCase{"RebootAnsweredYes", ExitReboot, IDYES, true},
                                         RestartCase{"RebootAnsweredNo", ExitReboot, IDNO, false},
                                         RestartCase{"SuccessAnsweredYes", ExitSuccess, IDYES, true}),
                         [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

} // namespace
