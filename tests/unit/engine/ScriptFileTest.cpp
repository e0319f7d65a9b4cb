/*
 * Tests how the script journal is loaded and saved. LoadScriptFile and LoadScript read UTF-16
 * bytes from a source file into SetupEngine::scriptLines, and SaveCommands and SaveAndHoldCommands
 * write them back with an FF FE byte order mark and CRLF after each line. The ScriptFile fixture
 * writes raw bytes into its ScratchFolder and loads them with a separate, absent output path.
 * Loading removes a distinct output file but keeps it when it names the source, by any spelling or
 * hard link. Saving goes through the file named by AtomicReplaceTempPath, so a failed save leaves
 * the old journal whole.
 */
#include "support/HostLink.h"
#include "support/ScratchFolder.h"
#include "support/ScriptBytes.h"

#include "engine/AtomicFile.h"
#include "engine/ScriptFile.h"
#include "engine/SetupEngine.h"
#include "platform/Sha256.h"

#include <comdef.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace
{
using Lines = std::vector<std::wstring>;

class ScriptFile : public testing::Test
{
  protected:
    // Loads bytes written to a source file; the output path is a different, absent file.
    Lines LoadBytes(const std::string& bytes)
    {
        // A fresh engine is used per call because a load appends to lines already held, as
        // LinesAreAppendedToThoseAlreadyHeld shows.
        WriteBytes(m_folder.File(L"in.tvxdat"), bytes);
        SetupEngine engine;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failed load is recorded and whatever lines were gathered are still
        // compared.
        EXPECT_TRUE(LoadScriptFile(engine, m_folder.File(L"in.tvxdat"), m_folder.File(L"out.tvxdat")));
        return engine.scriptLines;
    }

    // Owned by the fixture, which gtest creates anew for each test, so files from one test do not
    // reach another.
    ScratchFolder m_folder;
};

// Kept as two raw bytes and prepended by hand, so tests can choose whether the mark appears and
// how often.
const std::string Bom = "\xFF\xFE";

TEST_F(ScriptFile, FileWithAndWithoutByteOrderMarkLoadTheSameLines)
{
    const std::string body = Utf16Bytes(L"install|package=a.msi\r\n#note\r\n");
    EXPECT_EQ(LoadBytes(body), (Lines{L"install|package=a.msi", L"#note"}));
    EXPECT_EQ(LoadBytes(Bom + body), (Lines{L"install|package=a.msi", L"#note"}));
}

TEST_F(ScriptFile, RunsOfSeparatorsSplitLinesAndEmptyLinesVanish)
{
    // CR and LF both separate lines, and a run of any mix counts once: "a\r\n\r\n\nb" gives two
    // lines with no empty ones between them.
    EXPECT_EQ(LoadBytes(Utf16Bytes(L"a\r\n\r\n\nb")), (Lines{L"a", L"b"}));
    EXPECT_EQ(LoadBytes(Utf16Bytes(L"\r\n\n\r\r")), Lines{});
    EXPECT_EQ(LoadBytes(Bom + Utf16Bytes(L"\n\rfirst\rsecond\n")), (Lines{L"first", L"second"}));
    // Zero bytes and a lone mark both load as no lines, yet the load still succeeds, because
    // LoadBytes expects true.
    EXPECT_EQ(LoadBytes(""), Lines{});
    EXPECT_EQ(LoadBytes(Bom), Lines{});
}

TEST_F(ScriptFile, OddTrailingByteIsIgnored)
{
    // Bytes are taken in pairs. "ab" plus "c" is five bytes, so the fifth has no partner and is
    // dropped without failing the load.
    EXPECT_EQ(LoadBytes(Utf16Bytes(L"ab") + "c"), (Lines{L"ab"}));
    EXPECT_EQ(LoadBytes("c"), Lines{});
}

TEST_F(ScriptFile, OddCodeUnitsAreKeptAsTheyAre)
{
    // Unpaired surrogates, a NUL and a U+FEFF inside the line show that code units are stored
    // without checks and that only CR and LF split lines.
    const std::wstring line = L"x|v=\xD800\xDFFF"s + L'\0' + L"\xFEFF end";
    EXPECT_EQ(LoadBytes(Utf16Bytes(line + L"\r\n")), Lines{line});
}

TEST_F(ScriptFile, OnlyTheFirstByteOrderMarkIsSkipped)
{
    // Once the first FF FE pair is skipped, the second pair becomes the code unit U+FEFF at the
    // start of the first line.
    EXPECT_EQ(LoadBytes(Bom + Bom + Utf16Bytes(L"a")), (Lines{L"\xFEFF"
                                                              L"a"}));
}

TEST_F(ScriptFile, RootUriPutsASelfLineFirst)
{
    WriteBytes(m_folder.File(L"in.tvxdat"), Utf16Bytes(L"a\r\nb"));
    SetupEngine engine;
    // With rootUri set, the load puts a "self" line ahead of the file's lines.
    engine.variables.rootUri = L"https://example.test/scripts/";
    ASSERT_TRUE(LoadScriptFile(engine, m_folder.File(L"in.tvxdat"), m_folder.File(L"out.tvxdat")));
    EXPECT_EQ(engine.scriptLines, (Lines{L"self", L"a", L"b"}));
}

TEST_F(ScriptFile, LinesAreAppendedToThoseAlreadyHeld)
{
    WriteBytes(m_folder.File(L"in.tvxdat"), Utf16Bytes(L"b"));
    SetupEngine engine;
    engine.scriptLines = {L"a"};
    ASSERT_TRUE(LoadScriptFile(engine, m_folder.File(L"in.tvxdat"), m_folder.File(L"out.tvxdat")));
    EXPECT_EQ(engine.scriptLines, (Lines{L"a", L"b"}));
}

TEST_F(ScriptFile, MissingSourceIsNotLoadedAndLeavesOutputAlone)
{
    // The output is written first so the test can show that a failed load leaves it in place
    // rather than deleting it.
    WriteBytes(m_folder.File(L"out.tvxdat"), "old");
    SetupEngine engine;
    EXPECT_FALSE(LoadScriptFile(engine, m_folder.File(L"missing.tvxdat"), m_folder.File(L"out.tvxdat")));
    EXPECT_TRUE(engine.scriptLines.empty());
    EXPECT_EQ(ReadBytes(m_folder.File(L"out.tvxdat")), "old");
}

TEST_F(ScriptFile, SourceHeldOpenByAnotherIsNotLoaded)
{
    WriteBytes(m_folder.File(L"in.tvxdat"), Utf16Bytes(L"a"));
    // Share mode 0 denies every other open, so the loader cannot open the source while holder is
    // open.
    const HANDLE holder = ::CreateFileW(m_folder.File(L"in.tvxdat").c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    SetupEngine engine;
    EXPECT_FALSE(LoadScriptFile(engine, m_folder.File(L"in.tvxdat"), m_folder.File(L"out.tvxdat")));
    ::CloseHandle(holder);
}

TEST_F(ScriptFile, LoadDeletesADifferentOutputFile)
{
    WriteBytes(m_folder.File(L"out.tvxdat"), "old journal");
    LoadBytes(Utf16Bytes(L"a"));
    EXPECT_FALSE(FileExists(m_folder.File(L"out.tvxdat")));
}

// Restarted on its own journal, the program reads and writes one file: it must survive the load.
TEST_F(ScriptFile, LoadKeepsTheSourceWhenItIsAlsoTheOutput)
{
    // The bytes include a line marked done, as a restarted journal would, so the check shows they
    // survive unchanged.
    const std::string bytes = Bom + Utf16Bytes(L"a|result=success\r\nb\r\n");
    const std::wstring path = m_folder.File(L"Journal.tvxdat");
    // The same file is reached through a change of case, a "." step and a "sub\\.." step (sub is
    // never created). Each spelling must be recognised as the source, which a plain text
    // comparison would not do.
    const std::wstring spellings[] = {path, m_folder.File(L"JOURNAL.TVXDAT"),
                                      m_folder.File(L".\\Journal.tvxdat"),
                                      m_folder.File(L"sub\\..\\Journal.tvxdat")};
    for (const std::wstring& output : spellings)
    {
        // Rewritten on each pass, so a pass that deleted or changed the file cannot hide the
        // outcome of the next one.
        WriteBytes(path, bytes);
        SetupEngine engine;
        ASSERT_TRUE(LoadScriptFile(engine, path, output));
        EXPECT_EQ(ReadBytes(path), bytes) << "output spelled as " << testing::PrintToString(output);
    }
}

TEST_F(ScriptFile, LoadKeepsTheSourceWhenTheOutputIsAHardLinkToIt)
{
    const std::wstring path = m_folder.File(L"in.tvxdat");
    const std::wstring link = m_folder.File(L"link.tvxdat");
    WriteBytes(path, Utf16Bytes(L"a"));
    // The link is a second name for the same file, so only a check of file identity, not of names,
    // can tell the loader that the output is the source.
    ASSERT_TRUE(::CreateHardLinkW(link.c_str(), path.c_str(), nullptr))
        << "no hard link: " << ::GetLastError();
    SetupEngine engine;
    ASSERT_TRUE(LoadScriptFile(engine, path, link));
    EXPECT_TRUE(FileExists(link));
}

// A link by the output's name (planted by another process) is left to the save, which replaces it: a
// delete of the link by its name would remove its target.
TEST_F(ScriptFile, LoadLeavesALinkAtTheOutputsNameAndItsTarget)
{
    WriteBytes(m_folder.File(L"victim.txt"), "victim");
    const HostLink link = HostLink::At(m_folder.File(L"out.tvxdat"), m_folder.File(L"victim.txt"));
    LoadBytes(Utf16Bytes(L"a"));
    EXPECT_EQ(ReadBytes(m_folder.File(L"victim.txt")), "victim");
}

// An elevated copy loads only the journal its parent saved: the bytes read must have the parent's digest.
// Without one, or with another, nothing is loaded and the output is left as it was.
TEST_F(ScriptFile, AnElevatedCopyLoadsOnlyTheBytesWithItsParentsDigest)
{
    const std::string bytes = JournalBytes({L"execute|program=a.exe"}) + "x"; // the odd byte counts too
    // The digest covers every byte read, including the trailing odd one that yields no line.
    const Sha256Digest digest = Sha256OfBytes(bytes.data(), bytes.size()).value();
    Sha256Digest other = digest;
    // Flipping one bit of the last byte gives a digest that differs from the right one in a single
    // bit.
    other[31] ^= 1;
    struct Case
    {
        const char* name;
        std::optional<Sha256Digest> parentDigest;
        ScriptLoad expected;
    };
    const Case cases[] = {{"no digest", std::nullopt, ScriptLoad::Refused},
                          {"another digest", other, ScriptLoad::Refused},
                          {"the digest of the bytes", digest, ScriptLoad::Loaded}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(m_folder.File(L"in.tvxdat"), bytes);
        WriteBytes(m_folder.File(L"out.tvxdat"), "old");
        SetupEngine engine;
        // With elevatedCopy set, the load has to match parentJournalDigest, and nothing is loaded
        // without it.
        engine.process.elevatedCopy = true;
        engine.process.parentJournalDigest = c.parentDigest;
        EXPECT_EQ(LoadScript(engine, m_folder.File(L"in.tvxdat"), m_folder.File(L"out.tvxdat")), c.expected);
        const bool loaded = c.expected == ScriptLoad::Loaded;
        EXPECT_EQ(engine.scriptLines, loaded ? Lines{L"execute|program=a.exe"} : Lines{});
        // The test expects ReadBytes to give "<missing>" once a successful load has removed the
        // output, while a refused load leaves "old" in place.
        EXPECT_EQ(ReadBytes(m_folder.File(L"out.tvxdat")), loaded ? "<missing>" : "old");
    }
}

// The saved journal is held for an elevated copy: readers may open it, nobody may write, rename or
// delete it, and the digest is that of the saved bytes.
TEST_F(ScriptFile, AHeldJournalRefusesWritersAndHasTheDigestOfItsBytes)
{
    SetupEngine engine;
    engine.scriptLines = {L"requires-elevation", L"execute|program=a.exe"};
    const std::wstring path = m_folder.File(L"held.tvxdat");
    // held stays in scope to the end of the test, so every check below runs while the journal is
    // held.
    const HeldJournal held = SaveAndHoldCommands(engine, path);

    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, JournalBytes(engine.scriptLines));
    EXPECT_EQ(held.digest, Sha256OfBytes(bytes.data(), bytes.size()).value());
    // Even asking to share everything fails with a sharing violation, because write access clashes
    // with how the journal is held.
    const HANDLE writer =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // A rename and a delete are refused too while the journal is held.
    EXPECT_FALSE(::MoveFileExW(path.c_str(), m_folder.File(L"moved.tvxdat").c_str(), 0));
    EXPECT_FALSE(::DeleteFileW(path.c_str()));
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(ScriptFile, SaveWritesByteOrderMarkAndEveryLineWithCrLf)
{
    SetupEngine engine;
    // The second line holds an unpaired surrogate and a NUL, which must come out exactly as
    // JournalBytes lays them out.
    engine.scriptLines = {L"install|package=a.msi|result=success", L"\xD800"
                                                                   L"x"s +
                                                                       L'\0' + L"y"};
    const std::wstring path = m_folder.File(L"out.tvxdat");
    SaveCommands(engine, path);
    EXPECT_EQ(ReadBytes(path), JournalBytes(engine.scriptLines));

    engine.scriptLines.clear();
    SaveCommands(engine, path);
    // With no lines left, the file holds only the byte order mark, not zero bytes.
    EXPECT_EQ(ReadBytes(path), Bom);
}

// Also over a longer temporary file that a save cut short by a crash left behind.
TEST_F(ScriptFile, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    const std::wstring path = m_folder.File(L"out.tvxdat");
    // Both files are longer than the new journal, so any tail left over from writing either one in
    // place would show in the bytes compared.
    WriteBytes(path, std::string(100000, 'x'));
    WriteBytes(AtomicReplaceTempPath(path), std::string(100000, 'y'));
    SetupEngine engine;
    engine.scriptLines = {L"a"};
    SaveCommands(engine, path);
    EXPECT_EQ(ReadBytes(path), JournalBytes({L"a"}));
    EXPECT_FALSE(FileExists(AtomicReplaceTempPath(path)));
}

TEST_F(ScriptFile, SavedJournalLoadsBackToTheSameLines)
{
    SetupEngine saved;
    saved.scriptLines = {L"a|result=success", L"#b", L"c=%0D%0A"};
    SaveCommands(saved, m_folder.File(L"j.tvxdat"));
    SetupEngine loaded;
    // The same path is the source and the output, so the load keeps the file it has just read.
    ASSERT_TRUE(LoadScriptFile(loaded, m_folder.File(L"j.tvxdat"), m_folder.File(L"j.tvxdat")));
    EXPECT_EQ(loaded.scriptLines, saved.scriptLines);
}

// A failed save raises, keeps the old journal whole and removes its temporary file.
TEST_F(ScriptFile, FailedSaveKeepsTheOldJournal)
{
    const std::wstring path = m_folder.File(L"out.tvxdat");
    const std::string old = JournalBytes({L"old"});
    WriteBytes(path, old);
    ASSERT_TRUE(
        ::CreateDirectoryW(AtomicReplaceTempPath(path).c_str(), nullptr)); // blocks the temporary file
    SetupEngine engine;
    engine.scriptLines = {L"new"};
    EXPECT_THROW(SaveCommands(engine, path), _com_error);
    EXPECT_EQ(ReadBytes(path), old);
}

TEST_F(ScriptFile, SaveOverAFileHeldOpenRaisesAndKeepsIt)
{
    const std::wstring path = m_folder.File(L"out.tvxdat");
    const std::string old = JournalBytes({L"old"});
    WriteBytes(path, old);
    // Share mode 0 means the file cannot be replaced while holder is open, so the save must raise.
    const HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    SetupEngine engine;
    engine.scriptLines = {L"new"};
    EXPECT_THROW(SaveCommands(engine, path), _com_error);
    ::CloseHandle(holder);
    EXPECT_EQ(ReadBytes(path), old);
    // No temporary file may remain after the raise.
    EXPECT_FALSE(FileExists(AtomicReplaceTempPath(path)));
}

TEST_F(ScriptFile, SaveIntoAMissingFolderRaises)
{
    SetupEngine engine;
    engine.scriptLines = {L"a"};
    try
    {
        // Neither the temporary file nor the output can be created in a folder that does not
        // exist, so the save must raise before anything is written.
        SaveCommands(engine, m_folder.File(L"no\\such\\folder\\out.tvxdat"));
        FAIL() << "no error raised";
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(static_cast<unsigned>(error.Error()), 0x80070003u); // path not found
    }
}

TEST_F(ScriptFile, HundredThousandLinesLoadAndSaveUnchanged)
{
    Lines lines;
    // 100000 distinct lines test load and save on large input; i * 7 only varies the line lengths.
    for (int i = 0; i < 100000; ++i)
        lines.push_back(L"cmd" + std::to_wstring(i) + L"|a=" + std::to_wstring(i * 7) + L"|result=success");
    const std::string bytes = JournalBytes(lines);
    WriteBytes(m_folder.File(L"big.tvxdat"), bytes);
    SetupEngine engine;
    // Source and output are the same file, so the load leaves big.tvxdat in place for the save to
    // overwrite.
    ASSERT_TRUE(LoadScriptFile(engine, m_folder.File(L"big.tvxdat"), m_folder.File(L"big.tvxdat")));
    ASSERT_EQ(engine.scriptLines, lines);
    SaveCommands(engine, m_folder.File(L"big.tvxdat"));
    // Byte equality shows the save reproduces exactly what JournalBytes produced, mark and CRLFs
    // included.
    EXPECT_EQ(ReadBytes(m_folder.File(L"big.tvxdat")), bytes);
}

TEST(SplitScriptText, SplitsAtRunsOfLineBreaks)
{
    Lines lines;
    // Works on text already decoded: the leading break, the "\r\r\n\n" run and the trailing "\n"
    // produce no empty entries, and the space stays inside "b c".
    SplitScriptText(L"\r\na\r\r\n\nb c\n", lines);
    EXPECT_EQ(lines, (Lines{L"a", L"b c"}));
}
} // namespace
