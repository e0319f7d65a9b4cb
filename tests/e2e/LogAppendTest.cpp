// The log across a restart: AlwaysAppend = 2, left by the restart command, makes the first run after it
// append to the earlier log and is then removed; 1 is the user's own setting and stays; without it
// every run starts a new log.
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

constexpr wchar_t kLoggingKey[] = L"Software\\Pavex4\\Logging";
constexpr wchar_t kAlwaysAppend[] = L"AlwaysAppend";
constexpr char kEarlierLog[] = "Entry of the run before the restart\r\n";
constexpr wchar_t kDeleting[] = L"Deleting Logging key DWORD value 'AlwaysAppend' after system restart.";

struct AppendCase
{
    const char* name;
    std::optional<DWORD> valueBefore;
    std::optional<DWORD> valueAfter;
    bool appends;
};

void PrintTo(const AppendCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case runs the program once, as a test of its own with its own time bound.
class LogAppend : public testing::TestWithParam<AppendCase>
{
};

TEST_P(LogAppend, AlwaysAppendKeepsTheEarlierLogAndARestartsValueIsRemoved)
{
    const AppendCase& c = GetParam();
    e2e::Sandbox sandbox(L"LogAppend");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat", {L"#logged"});
    if (c.valueBefore)
        e2e::SetUserDword(kLoggingKey, kAlwaysAppend, *c.valueBefore);
    e2e::WriteFileBytes(sandbox.LogPath(), kEarlierLog);

    const e2e::RunResult result = sandbox.Run();

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(e2e::GetUserDword(kLoggingKey, kAlwaysAppend), c.valueAfter);
    const std::string log = sandbox.ReadLog();
    EXPECT_EQ(log.find(kEarlierLog), c.appends ? 0 : std::string::npos) << log;
    EXPECT_EQ(e2e::Occurrences(log, kDeleting), c.valueBefore == DWORD{2} ? 1u : 0u) << log;
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Terminating module, return code 0."));
}

INSTANTIATE_TEST_SUITE_P(Values, LogAppend,
                         testing::Values(AppendCase{"SetByTheUser", 1, 1, true},
                                         AppendCase{"LeftByARestart", 2, std::nullopt, true},
                                         AppendCase{"Absent", std::nullopt, std::nullopt, false}),
                         [](const testing::TestParamInfo<AppendCase>& info)
                         { return std::string(info.param.name); });

} // namespace
