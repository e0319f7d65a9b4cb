// `reboot` after a fatal failure of an earlier command: no resume is arranged (a pending one is removed),
// no restart is asked for, and the run ends with "fail".
#include "support/ProcessorFixture.h"

#include "commands/RunOnceRegistry.h"
#include "logging/AlwaysAppend.h"

namespace
{
constexpr wchar_t LoggingKey[] = L"Software\\Pavex4\\Logging";

bool RunOnceExists()
{
    return RegGetValueW(HKEY_CURRENT_USER, RunOnceKeyPath, L"PavexSetup", RRF_RT_REG_SZ, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

bool AlwaysAppendExists()
{
    return RegGetValueW(HKEY_CURRENT_USER, LoggingKey, AlwaysAppendValueName, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

class RebootAfterFailure : public ProcessorFixture
{
  protected:
    RebootAfterFailure()
    {
        DeleteRegistryRunOnce(L"PavexSetup");
        RegDeleteKeyValueW(HKEY_CURRENT_USER, LoggingKey, AlwaysAppendValueName);
    }
    ~RebootAfterFailure() override { DeleteRegistryRunOnce(L"PavexSetup"); }
};

TEST_F(RebootAfterFailure, EndsTheRunWithFailAndArrangesNoResume)
{
    for (const RebootFlag flag : {RebootNone, RebootWhenConvenient, RebootNow})
    {
        m_engine = SetupEngine{};
        m_engine.outcome.abort = true;
        m_engine.outcome.reboot = flag;
        // An earlier run's resume is still pending.
        WriteRunOnceRegistryValue(L"\"C:\\PavexSetup.exe\" \"C:\\journal.tvxdat\"", L"PavexSetup", L"");
        const std::wstring reboot = flag == RebootNone ? L"reboot|force=yes" : L"reboot";
        EXPECT_EQ(Run({reboot, L"#later"}), ExitFail);
        EXPECT_EQ(Result(), (Lines{reboot + L"|result=failure", L"#later"}));
        EXPECT_FALSE(m_engine.outcome.restartAtExit);
        EXPECT_FALSE(RunOnceExists());
        EXPECT_FALSE(AlwaysAppendExists());
    }
}

TEST_F(RebootAfterFailure, NoRestartWantedGoesOnAsBefore)
{
    m_engine.outcome.abort = true;
    EXPECT_EQ(Run({L"reboot", L"#later"}), ExitFail);
    EXPECT_EQ(Result(), (Lines{L"reboot|result=success", L"#later|result=success"}));
}
} // namespace
