#include "commands/installer/EnableMsiLog.h"

#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

#include <gtest/gtest.h>

namespace
{
// The program's own logging is off in unit tests, so no Windows Installer log is enabled here.
TEST(EnableMsiLog, WithoutLoggingAndWithoutForceRecordsSuccessOnly)
{
    ASSERT_EQ(EnabledSeverities, 0u);
    SetupEngine engine;
    ScriptLine line(L"enable-msi-log|log-mode=1|file-path=msi.log|force=Yes|result=failure");
    RunCommandEnableMSILog(engine, line);
    EXPECT_EQ(line.Get(L"result"), L"success");
}

TEST(EnableMsiLog, BeforeHandingOverToAnElevatedCopyTheLineStaysOpen)
{
    SetupEngine engine;
    engine.elevation.required = true;
    ScriptLine line(L"enable-msi-log|log-mode=1|file-path=msi.log|result=failure");
    RunCommandEnableMSILog(engine, line);
    EXPECT_FALSE(line.Has(L"result"));
}
} // namespace
