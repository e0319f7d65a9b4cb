// The download commands as the processor runs them, without BITS: `self`, `set-special-folder-paths`,
// and the `download` lines that end before a transfer or have no client to transfer with.
#include "support/ProcessorFixture.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"

#include <gtest/gtest.h>

namespace
{
using DownloadCommands = ProcessorFixture;

TEST_F(DownloadCommands, SelfTakesTheRootUriFromItsLineOrWritesTheKnownOne)
{
    EXPECT_EQ(Run({L"self|uri=http://h/a/", L"self|uri=http://other/", L"self"}), 0);
    EXPECT_EQ(m_engine.variables.rootUri, L"http://h/a/");
    EXPECT_EQ(Result(), (Lines{L"self|result=repeat|uri=http://h/a/", L"self|result=repeat|uri=http://h/a/",
                               L"self|result=repeat|uri=http://h/a/"}));
}

TEST_F(DownloadCommands, SelfWithoutRootOrUriOnlyRepeats)
{
    EXPECT_EQ(Run({L"self"}), 0);
    EXPECT_EQ(m_engine.variables.rootUri, L"");
    EXPECT_EQ(Result(), Lines{L"self|result=repeat"});
}

// Only completed downloads with a job ID, a name and a path count; walking back from the nearest line,
// the earliest of two with the same name wins.
TEST_F(DownloadCommands, SetSpecialFolderPathsRegistersCompletedDownloads)
{
    const Lines lines = {
        L"download|copy-job-id={A}|file-path=C:\\first.bin|result=success|special-folder-name=Same",
        L"download|copy-job-id={B}|file-path=C:\\second.bin|result=success|special-folder-name=Same",
        L"download|copy-job-id={C}|file-path=C:\\failed.bin|result=failure|special-folder-name=Failed",
        L"download|file-path=C:\\nojob.bin|result=success|special-folder-name=NoJob",
        L"download|copy-job-id={D}|file-path=C:\\noname.bin|result=success",
        L"download|copy-job-id={E}|file-path=|result=success|special-folder-name=NoPath",
        L"copy-file|copy-job-id={F}|file-path=C:\\other.bin|result=success|special-folder-name=Other",
        L"set-special-folder-paths",
        L"download|copy-job-id={G}|file-path=C:\\later.bin|result=success|special-folder-name=Later",
    };
    EXPECT_EQ(Run(lines), 0);
    const std::map<std::wstring, std::wstring> expected = {{L"%Same%", L"C:\\first.bin"}};
    EXPECT_EQ(m_engine.variables.specialFolders, expected);
    EXPECT_EQ(Result()[7], L"set-special-folder-paths|result=repeat");
}

TEST_F(DownloadCommands, MissingParameterEndsTheRunWithFailAndNoResult)
{
    int cancels = 0;
    m_seams.cancelDownloadJobs = [&] { ++cancels; };
    EXPECT_EQ(Run({L"download|name=n|file-path=f.bin", L"#after"}), 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Result(), (Lines{L"download|file-path=f.bin|name=n", L"#after"}));
}

// The relative URI is already absolute on the line when the unknown special folder ends the run.
TEST_F(DownloadCommands, UnknownSpecialFolderEndsTheRunAfterTheUriWasMadeAbsolute)
{
    m_engine.variables.rootUri = L"http://h/";
    EXPECT_EQ(Run({L"download|uri=a.bin|name=n|file-path=%Nowhere%\\a.bin"}), 2);
    EXPECT_EQ(Result(), Lines{L"download|file-path=%25Nowhere%25\\a.bin|name=n|uri=http://h/a.bin"});
}

// Without a client the download fails like a failed transfer: the foreground line records "failure";
// the name becomes a special folder before the attempt.
TEST_F(DownloadCommands, ForegroundDownloadThatFailsRecordsFailureAndEndsTheRun)
{
    m_engine.folders.setup = m_folder.File(L"");
    EXPECT_EQ(
        Run({L"download|uri=http://h/a.bin|name=n|file-path=sub\\a.bin|special-folder-name=A", L"#after"}),
        2);
    const std::wstring target = m_folder.File(L"sub\\a.bin");
    EXPECT_EQ(m_engine.variables.specialFolders.at(L"%A%"), target);
    const ScriptLine line(Result()[0]);
    EXPECT_EQ(line.Get(Params::Result), L"failure");
    EXPECT_EQ(line.Get(Params::FilePath), target);
    EXPECT_TRUE(line.Has(Params::CopyJobId));
    EXPECT_EQ(Result()[1], L"#after");
}

// A background line that could not start its job keeps no result, so a later run tries again.
TEST_F(DownloadCommands, BackgroundDownloadThatFailsKeepsNoResult)
{
    m_engine.folders.setup = m_folder.File(L"");
    EXPECT_EQ(Run({L"download|background=yes|copy-job-id={X}|uri=http://h/a.bin|name=n|file-path=a.bin"}), 2);
    const ScriptLine line(Result()[0]);
    EXPECT_FALSE(line.Has(Params::Result));
    EXPECT_EQ(line.Get(Params::CopyJobId), L"{X}");
}
} // namespace
