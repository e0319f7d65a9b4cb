// The program as a process: started in a prepared folder, it runs to its end without any window.
#include "SetupHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(Program, RunsWithoutArgumentsAndExitsWithSuccess)
{
    e2e::Sandbox sandbox(L"Skeleton");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat", {L"#demo"});
    const e2e::RunResult result = sandbox.Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.unexpected.empty());
    // It read the script and carried it out.
    EXPECT_EQ(e2e::ReadScript(e2e::SetupDirectory() + L"Pavex4DiscScript.tvxdat"),
              std::vector<std::wstring>{L"#demo|result=success"});
}

} // namespace
