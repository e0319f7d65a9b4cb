/*
 * Checks OutcomeOfInstallerCode, which turns an installer return code into success and a reboot
 * flag. Code 0 succeeds with no reboot, 3010 succeeds with a reboot when convenient, 1641 succeeds
 * with a reboot now, and 1618, 1625, 1603 and 1605 fail without one. A second test raises these
 * flags in turn on one engine.
 */
#include "commands/installer/InstallerOutcome.h"

#include "engine/SetupEngine.h"

#include <gtest/gtest.h>

namespace
{
struct OutcomeCase
{
    UINT code;
    bool succeeded;
    RebootFlag reboot;
};

void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.code;
}

class InstallerOutcomeTest : public testing::TestWithParam<OutcomeCase>
{
};

TEST_P(InstallerOutcomeTest, MapsTheInstallersCode)
{
    const InstallerOutcome outcome = OutcomeOfInstallerCode(GetParam().code);
    EXPECT_EQ(outcome.succeeded, GetParam().succeeded);
    EXPECT_EQ(outcome.reboot, GetParam().reboot);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, InstallerOutcomeTest,
    testing::Values(OutcomeCase{0, true, RebootNone}, OutcomeCase{3010, true, RebootWhenConvenient},
                    OutcomeCase{1641, true, RebootNow}, OutcomeCase{1618, false, RebootNone},
                    OutcomeCase{1625, false, RebootNone}, OutcomeCase{1603, false, RebootNone},
                    OutcomeCase{1605, false, RebootNone}));

// Raising RebootNow, then RebootWhenConvenient, then none still yields ExitRebootNow: a weaker
// later flag does not lower the stronger one.
TEST(InstallerOutcome, ARestartNeededLaterKeepsARestartAlreadyStarted)
{
    SetupEngine engine;
    RaiseRebootFlag(engine, OutcomeOfInstallerCode(1641).reboot);
    RaiseRebootFlag(engine, OutcomeOfInstallerCode(3010).reboot);
    RaiseRebootFlag(engine, OutcomeOfInstallerCode(0).reboot);
    EXPECT_EQ(ExitCodeFromFlags(engine), ExitRebootNow);
}
} // namespace
