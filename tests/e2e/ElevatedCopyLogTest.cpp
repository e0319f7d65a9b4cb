// An elevated copy writes as administrator, and any of the user's processes can change where the user's
// registry puts its log. Pointed at a link, or at a log that does not exist, the copy writes nothing
// there, and does its work all the same.
#include "ElevatedCopyArguments.h"
#include "HostLink.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

namespace
{
constexpr wchar_t kProcessLoggingKey[] = L"Software\\Pavex4\\Logging\\PavexSetup.exe";
constexpr char kTargetBytes[] = "a file only an administrator should change\r\n";

TEST(ElevatedCopyLog, ALogPathThatIsALinkLeavesItsTargetUntouched)
{
    e2e::Sandbox sandbox(L"ElevatedCopyLog");
    sandbox.SetProductKeyPresent();
    const std::wstring target = sandbox.Folder() + L"Target.ini";
    e2e::WriteFileBytes(target, kTargetBytes);
    const HostLink link(L"elevated-copy-log", target);
    e2e::SetUserString(kProcessLoggingKey, L"LogFilePath", link.Path());
    const std::wstring parentJournal = e2e::JournalPath(L"Parent.tvxdat");
    e2e::WriteScriptFile(parentJournal, {L"#section"});

    e2e::RunOptions options;
    options.arguments = e2e::ElevatedCopyArguments(parentJournal, L"1", L"0");
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(e2e::ReadFileBytes(target), std::string(kTargetBytes));
    EXPECT_EQ(e2e::ReadScript(e2e::JournalPath(L"ParentSpawned1.tvxdat")),
              std::vector<std::wstring>{L"#section|result=success"});
}
} // namespace
