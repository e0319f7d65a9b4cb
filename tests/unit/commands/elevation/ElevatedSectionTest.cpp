// Marking a section done in the parent, on lines in memory; and the processor's handling of sections
// without a second process (the copy's own end, a section with nothing to hand over, the hand-over).
#include "support/ProcessorFixture.h"

#include "commands/elevation/ElevatedSection.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"

#include <comdef.h>

namespace
{
// Each test sets the lines, places a ScriptRun just past the delegated line and calls
// CloseElevatedCommands once; m_nextLine records where processing would resume, which is the stop
// that was found or, when none was, the line count.
class CloseElevatedCommandsTest : public testing::Test
{
  protected:
    // Marks from start with the processor standing on the delegated line `current`.
    void Close(const Lines& lines, int start, int current, std::initializer_list<const wchar_t*> stops)
    {
        // The run works on the engine's lines, so they are set before the ScriptRun is built, and
        // the tests compare them on the engine afterwards.
        m_engine.scriptLines = lines;
        ScriptRun run(m_engine, m_paths, m_seams);
        // GoOnAtLine then MoveToNextLine leave the run where the processor stands after handing
        // over the line at current.
        run.GoOnAtLine(current);
        run.MoveToNextLine();
        CloseElevatedCommands(run, start, stops);
        m_nextLine = run.NextLine();
    }

    SetupEngine m_engine;
    ScriptPaths m_paths;
    ProcessorSeams m_seams{CommandTable()};
    int m_nextLine = -1; // where the processor goes on
};

TEST_F(CloseElevatedCommandsTest, MarksTheSectionUpToItsEndAndStopsBeforeIt)
{
    Close({L"#before", L"requires-elevation", L"execute|program=a.exe", L"execute|program=b.exe",
           L"end-elevation", L"#after"},
          1, 2, {L"end-elevation"});
    EXPECT_EQ(
        m_engine.scriptLines,
        (Lines{L"#before", L"requires-elevation|result=success", L"execute|program=a.exe|result=success",
               L"execute|program=b.exe|result=success", L"end-elevation", L"#after"}));
    EXPECT_EQ(m_nextLine, 4); // the processor goes on with end-elevation
}

TEST_F(CloseElevatedCommandsTest, WithoutTheStopEveryLineToTheEndIsMarked)
{
    Close({L"requires-elevation", L"execute|program=a.exe", L"#last"}, 0, 1, {L"end-elevation"});
    EXPECT_EQ(m_engine.scriptLines,
              (Lines{L"requires-elevation|result=success", L"execute|program=a.exe|result=success",
                     L"#last|result=success"}));
    EXPECT_EQ(m_nextLine, 3); // past the last line
}

// After an execute whose copy asked for an immediate restart: the lines after requires-elevation up to
// whichever comes first of reboot and end-elevation.
TEST_F(CloseElevatedCommandsTest, ARestartAtOnceMarksUpToTheNextRebootOrTheSectionsEnd)
{
    struct Case
    {
        const char* name;
        Lines lines;
        Lines expected;
        int nextLine;
    };
    const Case cases[] = {
        {"RebootFirst",
         {L"requires-elevation", L"execute|program=a.exe", L"reboot", L"execute|program=b.exe",
          L"end-elevation"},
         {L"requires-elevation", L"execute|program=a.exe|result=success", L"reboot", L"execute|program=b.exe",
          L"end-elevation"},
         2},
        {"EndElevationFirst",
         {L"requires-elevation", L"execute|program=a.exe", L"end-elevation", L"#between", L"reboot"},
         {L"requires-elevation", L"execute|program=a.exe|result=success", L"end-elevation", L"#between",
          L"reboot"},
         2},
        // A reboot before the delegated line was processed already: marked, never gone back to.
        {"RebootBeforeTheDelegatedLine",
         {L"requires-elevation", L"reboot|result=success", L"execute|program=a.exe", L"end-elevation"},
         {L"requires-elevation", L"reboot|result=success", L"execute|program=a.exe|result=success",
          L"end-elevation"},
         3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int delegated = c.name == std::string("RebootBeforeTheDelegatedLine") ? 2 : 1;
        // RebootFirst stops at reboot and EndElevationFirst at end-elevation, both at index 2. In
        // the third case the earlier reboot does not stop the marking, which runs to end-elevation
        // at 3. In every case requires-elevation at 0 lies before start and stays unmarked.
        Close(c.lines, 1, delegated, {L"reboot", L"end-elevation"});
        EXPECT_EQ(m_engine.scriptLines, c.expected);
        EXPECT_EQ(m_nextLine, c.nextLine);
    }
}

TEST_F(CloseElevatedCommandsTest, ADownloadInTheSectionClosesTheNearestEarlierDownloadOfTheSameFile)
{
    Close({L"download|uri=http://host/data.msi", L"download|uri=http://host/a.msi|background=yes",
           L"download|uri=http://host/b.msi", L"requires-elevation", L"download|uri=a.msi", L"end-elevation"},
          3, 4, {L"end-elevation"});
    EXPECT_EQ(m_engine.scriptLines,
              (Lines{L"download|uri=http://host/data.msi",
                     L"download|background=yes|result=success|uri=http://host/a.msi",
                     L"download|uri=http://host/b.msi", L"requires-elevation|result=success",
                     L"download|result=success|uri=a.msi", L"end-elevation"}));
}

TEST_F(CloseElevatedCommandsTest, AStartBeforeTheFirstLineIsAnError)
{
    // A start of -1 lies before the first line and throws _com_error.
    EXPECT_THROW(Close({L"end-elevation"}, -1, 0, {L"end-elevation"}), _com_error);
}

using ElevatedSectionRun = ProcessorFixture;

// Only #inside gains a result; the section's bounds and #after stay as they were, and
// RebootWhenConvenient makes the copy end with ExitReboot.
TEST_F(ElevatedSectionRun, TheElevatedCopyEndsAtEndElevationWithTheCodeOfItsFlags)
{
    m_engine.process.elevatedCopy = true;
    m_engine.outcome.reboot = RebootWhenConvenient;
    EXPECT_EQ(Run({L"#done|result=success", L"requires-elevation", L"#inside", L"end-elevation", L"#after"}),
              ExitReboot);
    EXPECT_EQ(Result(), (Lines{L"#done|result=success", L"requires-elevation", L"#inside|result=success",
                               L"end-elevation", L"#after"}));
    EXPECT_FALSE(m_engine.elevation.required);
}

// Nothing inside is delegable, so every line is marked here and elevation.required ends false. The
// title and message keys become the failure title and message.
TEST_F(ElevatedSectionRun, ASectionWithNothingToHandOverClosesInTheParent)
{
    EXPECT_EQ(Run({L"requires-elevation|title=T|message=M", L"#inside", L"end-elevation", L"#after"}),
              ExitSuccess);
    EXPECT_EQ(Result(),
              (Lines{L"requires-elevation|message=M|result=success|title=T", L"#inside|result=success",
                     L"end-elevation|result=success", L"#after|result=success"}));
    EXPECT_FALSE(m_engine.elevation.required);
    EXPECT_EQ(m_engine.elevation.failureTitle, L"T");
    EXPECT_EQ(m_engine.elevation.failureMessage, L"M");
}

TEST_F(ElevatedSectionRun, AnEndElevationWithoutASectionChangesNoOtherLine)
{
    EXPECT_EQ(Run({L"#first", L"end-elevation", L"#last"}), ExitSuccess);
    EXPECT_EQ(Result(),
              (Lines{L"#first|result=success", L"end-elevation|result=success", L"#last|result=success"}));
}

// Only delegable commands inside an open section reach the hand-over; the others run here.
TEST_F(ElevatedSectionRun, OnlyDelegableCommandsInsideTheSectionAreHandedOver)
{
    // The lambda captures nothing, so it records into a static vector. The vector is cleared first
    // so that an earlier run's entries are not counted.
    static std::vector<std::wstring> handedOver;
    handedOver.clear();
    m_seams.delegatedStep = [](ScriptRun&, ScriptLine& line)
    {
        handedOver.push_back(line.Get(L"program"));
        line.Set(L"result", L"success");
        return StepOutcome::Continue();
    };
    // This path is never created, so the executes around the section run here and fail rather than
    // reach the hand-over.
    const std::wstring missing = m_folder.File(L"missing.exe");
    EXPECT_EQ(Run({L"execute|if-exists=yes|program=" + missing, L"requires-elevation", L"#inside",
                   L"execute|program=inside.exe", L"wait", L"end-elevation",
                   L"execute|if-exists=yes|program=" + missing}),
              ExitSuccess);
    // Of the section's lines only the execute reached the hand-over; #inside and wait ran in this
    // process.
    EXPECT_EQ(handedOver, std::vector<std::wstring>{L"inside.exe"});
    EXPECT_EQ(Result()[2], L"#inside|result=success");
    EXPECT_EQ(Result()[4], L"wait|result=failure"); // ran here: without a target it keeps the preset
    EXPECT_EQ(Result()[6], L"execute|if-exists=yes|program=" + missing + L"|result=failure"); // ran here
}
// validate-folder-permissions ends an elevated copy with its handler's result; elsewhere the run goes on.
TEST(EndElevatedInstanceAfterFolderPermissions, EndsOnlyAnElevatedCopy)
{
    SetupEngine engine;
    ScriptPaths paths;
    const ProcessorSeams seams{CommandTable()};
    const ScriptRun run(engine, paths, seams);
    // For results 0 and 2: outside an elevated copy the run goes on with the next line; inside one
    // it ends with that result and does not store the line.
    for (const int result : {0, 2})
    {
        engine.process.elevatedCopy = false;
        EXPECT_EQ(EndElevatedInstanceAfterFolderPermissions(run, result).next, StepOutcome::Next::NextLine);
        engine.process.elevatedCopy = true;
        const StepOutcome ends = EndElevatedInstanceAfterFolderPermissions(run, result);
        EXPECT_EQ(ends.next, StepOutcome::Next::EndRun);
        EXPECT_EQ(ends.returnCode, result);
        EXPECT_FALSE(ends.storeLine);
    }
}
} // namespace
