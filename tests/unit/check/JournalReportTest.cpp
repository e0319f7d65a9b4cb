// PavexCheck --journal: what a run has done and where the next one starts.

#include "check/PavexCheck.h"
#include "unit/check/ScriptFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Writes the journal as UTF-16 into one shared scratch folder and runs the checker with --journal
// on it. It returns the printed report and also hands back the exit code and the file's path,
// since every expected line begins with that path.
std::wstring JournalOutput(const std::wstring& journal, int& exitCode, std::wstring& path)
{
    // Function-local static, created on the first call and kept for the whole run, so each test
    // rewrites the same Journal.tvxdat.
    static ScratchFolder folder;
    path = folder.File(L"Journal.tvxdat");
    WriteBytes(path, Utf16Bytes(journal));
    std::wstring output;
    const std::vector<std::wstring> arguments{L"--journal", path};
    exitCode = RunPavexCheck(arguments, output);
    return output;
}

TEST(JournalReport, NamesTheNextLineTheOpenBlockAndSectionAndTheFailures)
{
    int exitCode = 0;
    std::wstring path;
    const std::wstring output = JournalOutput(L"#Journal\r\n"
                                              L"alert|message=a|result=success\r\n"
                                              L"self|result=repeat|uri=https://example.com/\r\n"
                                              L"if-os-32-bit\r\n"
                                              L"copy-file|result=failure|source=a|target=b\r\n"
                                              L"requires-elevation|result=success\r\n"
                                              L"install|package=a.msi\r\n"
                                              L"end-elevation\r\n"
                                              L"end-if\r\n",
                                              exitCode, path);
    EXPECT_EQ(output,
              path + L"(1,1): note: 2 line(s) done, 1 failed, 1 run again on every pass\n" + path +
                  L"(7,1): note: the next run starts here\n" + path +
                  L"(4,1): note: the block of 'if-os-32-bit' opened here is still open (the next run tests "
                  L"it again)\n" +
                  path + L"(6,1): note: the elevated section opened here is still open\n" + path +
                  L"(5,1): warning PX070: 'copy-file' failed; later runs skip it\n");
    EXPECT_EQ(exitCode, 1);
}

TEST(JournalReport, AnIfThatNothingAfterItRanIsWhereTheRunStopped)
{
    int exitCode = 0;
    std::wstring path;
    const std::wstring output = JournalOutput(L"alert|message=a|result=success\r\n"
                                              L"if-os-64-bit\r\n"
                                              L"alert|message=b\r\n"
                                              L"end-if\r\n",
                                              exitCode, path);
    EXPECT_EQ(output, path + L"(1,1): note: 1 line(s) done, 0 failed, 0 run again on every pass\n" + path +
                          L"(2,1): note: the next run starts here\n");
    EXPECT_EQ(exitCode, 0);
}

TEST(JournalReport, AFinishedJournalHasNoNextLine)
{
    int exitCode = 0;
    std::wstring path;
    const std::wstring output =
        JournalOutput(L"alert|message=a|result=success\r\nreboot|result=success\r\n", exitCode, path);
    // Every line carries a result, so there is no next line and the note falls back to position
    // (1,1).
    EXPECT_EQ(output, path + L"(1,1): note: 2 line(s) done, 0 failed, 0 run again on every pass\n" + path +
                          L"(1,1): note: every line has its result: a new run changes nothing\n");
    EXPECT_EQ(exitCode, 0);
}
} // namespace
