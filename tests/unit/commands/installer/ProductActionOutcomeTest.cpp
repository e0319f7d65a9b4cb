// What a reinstallation or removal leaves behind for each installer code: the line, the reboot flag and
// the log a support reader goes by. Logging is on here, into a scratch file.
#include "unit/logging/LoggingFixture.h"

#include "commands/installer/ProductActions.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"

namespace
{
struct ActionOutcomeCase
{
    UINT code;
    const char* result;
    ExitCode exitCode;
    const char* logged; // "Severity\tMessage", or empty for no entry
};

void PrintTo(const ActionOutcomeCase& c, std::ostream* os)
{
    *os << c.code;
}

class ProductActionOutcome : public LoggingFixture, public testing::WithParamInterface<ActionOutcomeCase>
{
};

TEST_P(ProductActionOutcome, RecordsTheCodeFlagsTheRebootAndLogsIt)
{
    // With these two process values at 0, the log is expected to hold only entry lines, each the
    // Severity and Message columns joined by a tab, as the cases show.
    SetDword(ProcessKey(), L"FullHeader", 0);
    SetDword(ProcessKey(), L"ColumnNames", 0);
    const std::wstring log = UseLogFile(L"actions.log", {L"Severity", L"Message"});
    ASSERT_TRUE(Initialize());
    const ActionOutcomeCase& c = GetParam();

    SetupEngine engine;
    ScriptLine line(L"uninstall|product-code={0}|result=failure");
    RecordProductActionOutcome(engine, line, c.code, L"MsiConfigureProductExW", "RunCommandUninstall");
    // Logging is shut down before the file is read back, so the check sees the finished log.
    ShutdownLogging();

    EXPECT_EQ(Narrow(line.Get(L"result")), c.result);
    EXPECT_EQ(line.Get(L"msi-result"), std::to_wstring(c.code));
    EXPECT_EQ(ExitCodeFromFlags(engine), c.exitCode);
    // An empty logged string means the action leaves no entry, as with 3010, which still records
    // success and gives ExitReboot.
    const std::vector<std::string> expected =
        *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
    EXPECT_EQ(Lines(ReadFile(log)), expected);
}

// Code 1605 records failure and logs an error but raises no reboot flag, so the exit code stays
// ExitSuccess.
INSTANTIATE_TEST_SUITE_P(
    Codes, ProductActionOutcome,
    testing::Values(ActionOutcomeCase{0, "success", ExitSuccess, "Info\tMsiConfigureProductExW succeeded."},
                    ActionOutcomeCase{3010, "success", ExitReboot, ""},
                    ActionOutcomeCase{
                        1641, "success", ExitRebootNow,
                        "Info\tWindows Installer has initiated a restart, flagging for reboot now."},
                    ActionOutcomeCase{1605, "failure", ExitSuccess,
                                      "Error\tMsiConfigureProductExW failed with return code 1605."}));
} // namespace
