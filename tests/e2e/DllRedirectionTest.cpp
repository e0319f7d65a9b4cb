// A "PavexSetup.exe.local" folder or file beside the program would make Windows load DLLs from it, into
// the elevated copy too: the program refuses to run, before it loads any DLL at run time.
#include "ProcessChecks.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr wchar_t kRefusal[] =
    L"Setup cannot run because a folder or file named PavexSetup.exe.local is next to it.";

TEST(DllRedirection, AFolderOrFileBesideTheProgramStopsItWithABox)
{
    for (const bool folder : {true, false})
    {
        SCOPED_TRACE(folder ? "folder" : "file");
        e2e::Sandbox sandbox(L"DllRedirection");
        sandbox.SetProductKeyPresent();
        sandbox.WriteScript(e2e::kDiscScript, {L"#never"});
        const std::wstring redirection = sandbox.ExePath() + L".local";
        if (folder)
            std::filesystem::create_directory(redirection);
        else
            e2e::WriteFileBytes(redirection, "");
        e2e::RunOptions options;
        options.responses = {ui::PressOn(kRefusal, IDOK)};

        const e2e::RunResult result = sandbox.Run(options);

        EXPECT_TRUE(e2e::EndedWith(result, 2));
        ASSERT_EQ(result.dialogs.size(), 1u);
        EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
        EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
        EXPECT_EQ(sandbox.ReadLog(), ""); // stopped before logging started
    }
}
} // namespace
