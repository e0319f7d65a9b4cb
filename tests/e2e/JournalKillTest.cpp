// A journal that survives any kill. A long script (registry writes, saves, waits and an elevated
// section in a second process) is ended at a moment chosen by a fixed seed, the whole process tree at
// once. Whatever moment that was, the journal on disk is a whole file (the old one or the new one, never
// empty or cut inside a line), and running the program again on it finishes the script with the journal
// of a run that was never interrupted.
#include "ProgramStubChecks.h"
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::wstring>;

constexpr wchar_t kValuesKey[] = L"Software\\PavexTests\\JournalKill";
constexpr int kRounds = 12;
constexpr unsigned kSeed = 20261213;

Lines LongScript()
{
    Lines lines{L"#A long run: each line journaled, ended at random moments."};
    for (int i = 1; i <= 48; ++i)
    {
        lines.push_back(std::wstring(L"write-registry-string|registry-path=") + kValuesKey +
                        L"|registry-value-name=v" + std::to_wstring(i) + L"|registry-value-data=" +
                        std::to_wstring(i));
        if (i % 6 == 0)
            lines.push_back(L"save");
        if (i == 16)
        {
            // The copy runs a program that takes a while, so some kills find two processes.
            lines.push_back(L"requires-elevation");
            lines.push_back(L"execute|arg1=sleep:400|program=Stub.exe|wait=yes");
            lines.push_back(L"end-elevation");
        }
        if (i == 24 || i == 40)
            lines.push_back(L"wait|seconds=1");
    }
    lines.push_back(L"#end");
    return lines;
}

// The text of a line without its result: the script's own line.
std::wstring WithoutResult(const std::wstring& line)
{
    const size_t at = line.find(L"|result=");
    if (at == std::wstring::npos)
        return line;
    const size_t end = line.find(L'|', at + 1);
    return line.substr(0, at) + (end == std::wstring::npos ? L"" : line.substr(end));
}

// The journal's bytes load as a whole script of the same lines: BOM first, every line ended by CR LF.
testing::AssertionResult IsWholeJournal(const std::wstring& path, const Lines& script)
{
    const std::optional<std::string> bytes = e2e::ReadFileBytes(path);
    if (!bytes)
        return testing::AssertionSuccess(); // not written yet: the run starts again from the disc
    if (bytes->size() < 2 || bytes->compare(0, 2, "\xFF\xFE") != 0 || bytes->size() % 2 != 0)
        return testing::AssertionFailure()
               << "the journal is empty or not UTF-16 (" << bytes->size() << " bytes)";
    if (bytes->size() < 6 || bytes->compare(bytes->size() - 4, 4, std::string("\r\0\n\0", 4)) != 0)
        return testing::AssertionFailure() << "the journal does not end with a whole line";
    const Lines journal = e2e::ReadScript(path).value_or(Lines{});
    if (journal.size() != script.size())
        return testing::AssertionFailure() << journal.size() << " lines instead of " << script.size();
    for (size_t i = 0; i < script.size(); ++i)
    {
        // A line stored by the program lists its fields in its own order: compare them as sets.
        std::vector<std::wstring> stored, expected;
        for (const std::wstring* text : {&journal[i], &script[i]})
        {
            std::vector<std::wstring>& fields = text == &journal[i] ? stored : expected;
            const std::wstring line = WithoutResult(*text);
            for (size_t begin = 0, end = 0; begin <= line.size(); begin = end + 1)
            {
                end = line.find(L'|', begin);
                if (end == std::wstring::npos)
                    end = line.size();
                fields.push_back(line.substr(begin, end - begin));
            }
            std::sort(fields.begin() + 1, fields.end());
        }
        if (stored != expected)
            return testing::AssertionFailure() << "line " << i + 1 << " is \"" << e2e::Narrow(journal[i])
                                               << "\", not the script's \"" << e2e::Narrow(script[i]) << "\"";
    }
    return testing::AssertionSuccess();
}

class JournalKill : public testing::TestWithParam<int>
{
  protected:
    JournalKill() : sandbox(L"JournalKill"), stub(e2e::PlaceProgramStub(sandbox.Folder() + L"Stub.exe"))
    {
        e2e::DeleteUserKey(kValuesKey);
        sandbox.SetProductKeyPresent();
        sandbox.WriteScript(e2e::kDiscScript, LongScript());
    }
    ~JournalKill() override { e2e::DeleteUserKey(kValuesKey); }

    // The journal of a run that was never interrupted, made once before the rounds (each sandbox resets
    // the per-user state, so it cannot be made inside a round).
    static void SetUpTestSuite()
    {
        e2e::Sandbox reference(L"JournalKillReference");
        reference.SetProductKeyPresent();
        e2e::PlaceProgramStub(reference.Folder() + L"Stub.exe");
        reference.WriteScript(e2e::kDiscScript, LongScript());
        const e2e::RunResult result = reference.Run();
        EXPECT_TRUE(e2e::EndedWith(result, 0));
        s_uninterrupted = e2e::ReadScript(e2e::DiscScriptJournalPath()).value_or(Lines{});
        e2e::DeleteUserKey(kValuesKey);
    }

    static inline Lines s_uninterrupted;
    e2e::Sandbox sandbox;
    std::wstring stub;
};

TEST_P(JournalKill, TheJournalStaysWholeAndTheNextRunFinishesTheScript)
{
    const Lines& reference = s_uninterrupted;
    ASSERT_EQ(reference.size(), LongScript().size());

    std::mt19937 random(kSeed + static_cast<unsigned>(GetParam()));
    e2e::RunOptions killed;
    killed.timeoutMs = std::uniform_int_distribution<DWORD>(30, 3500)(random);
    const e2e::RunResult first = sandbox.Run(killed);
    const std::wstring journal = e2e::DiscScriptJournalPath();
    ASSERT_TRUE(IsWholeJournal(journal, LongScript())) << "killed after " << killed.timeoutMs << " ms";
    if (!first.timedOut)
    {
        EXPECT_TRUE(e2e::EndedWith(first, 0));
    }

    // Resume as the RunOnce entry would: the program on its own journal, or afresh from the disc when
    // the kill came before the first save.
    e2e::RunOptions resume;
    resume.timeoutMs = 30000;
    if (e2e::ReadFileBytes(journal))
        resume.arguments = L"\"" + journal + L"\"";
    const e2e::RunResult second = sandbox.Run(resume);
    EXPECT_TRUE(e2e::EndedWith(second, 0)) << "killed after " << killed.timeoutMs << " ms";
    EXPECT_EQ(e2e::ReadScript(journal).value_or(Lines{}), reference)
        << "killed after " << killed.timeoutMs << " ms";
    for (int i = 1; i <= 48; ++i)
        EXPECT_EQ(e2e::GetUserString(kValuesKey, L"v" + std::to_wstring(i)), std::to_wstring(i));
}

INSTANTIATE_TEST_SUITE_P(Seeded, JournalKill, testing::Range(0, kRounds));

} // namespace
