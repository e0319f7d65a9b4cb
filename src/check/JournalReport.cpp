/*
 * Reads a script whose lines carry the result a run writes back, and sums it up as notes and
 * warnings. ReadJournal walks the non-comment lines once. It counts results and keeps a stack of
 * OpenFrame entries for blocks and elevated sections, until it meets the first line left to run.
 * An if-* line without a result opens a frame that stays unconfirmed until a later line with a
 * result proves the run went inside. The stopping line, or the outermost unconfirmed frame before
 * it, becomes the note where the next run starts. The frames still open there are reported after
 * the counts.
 */
#include "check/JournalReport.h"

#include "check/LineChecks.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/Utf.h"

#include <algorithm>

namespace
{
// One open block or elevated section: the line and command that opened it, and whether a later
// line with a result proves the run entered it.
struct OpenFrame
{
    int line;
    std::wstring command;
    bool confirmed = true; // lines after it have results
};

// Formats a note as FILE(LINE,1): note: TEXT, the same shape as the diagnostic lines printed with
// it.
std::wstring Note(const std::wstring& file, int line, const std::wstring& text)
{
    return file + L"(" + DecimalText(line) + L",1): note: " + text;
}
} // namespace

JournalReport ReadJournal(const std::wstring& file, const ScriptSource& source, CommandTableView table)
{
    JournalReport report;
    int done = 0;
    int repeated = 0;
    // Stays 0 until the first line left to run is found; 0 is free as a marker because line
    // numbers start at 1.
    int nextLine = 0;
    std::vector<OpenFrame> open; // structure up to the line where the next run starts
    for (const SourceLine& sourceLine : source.lines)
    {
        if (IsCommentLine(sourceLine.text))
            continue;
        const ScriptLine line(sourceLine.text);
        const std::wstring& result = line.Get(Params::Result);
        const std::wstring& command = line.Command();
        const CommandRow* row = FindCommand(table, command);
        // An entered block keeps its if-* without a result until its end-if.
        const bool entered = row != nullptr && row->kind == CommandKind::Conditional && result.empty();
        // Frames for entered if-* lines are pushed only before the stopping line; such a line is
        // never counted as done.
        if (entered)
        {
            if (nextLine == 0)
                open.push_back({sourceLine.number, command, false});
            continue;
        }
        // A line with a result shows that the blocks before it were entered.
        if (nextLine == 0 && !result.empty())
        {
            for (OpenFrame& frame : open)
                frame.confirmed = true;
        }
        // Any value other than the three words, empty or an unknown word, means the line has not
        // run, and only the first such line sets nextLine.
        if (result == Words::Success)
            ++done;
        else if (result == Words::Failure)
            report.failedLines.push_back({sourceLine.number, 1, DiagnosticCode::FailedInJournal,
                                          L"'" + command + L"' failed; later runs skip it"});
        else if (result == Words::Repeat)
            ++repeated;
        else if (nextLine == 0)
        {
            // An if-* that nothing after it has run yet is where the run stopped.
            const auto unconfirmed = std::find_if(open.begin(), open.end(),
                                                  [](const OpenFrame& frame) { return !frame.confirmed; });
            nextLine = unconfirmed == open.end() ? sourceLine.number : unconfirmed->line;
            // When no unconfirmed frame was found this erases from end() and removes nothing.
            open.erase(unconfirmed, open.end());
        }

        // Past the stopping line, lines still add to the totals but no longer change the open
        // structure.
        if (nextLine != 0)
            continue;
        // Only if-* lines with a result get here (the others continued above), so their frames
        // start confirmed. Block ends and section ends pop one frame, and an end met with an empty
        // stack is ignored.
        if (row != nullptr &&
            (row->kind == CommandKind::Conditional || command == Commands::RequiresElevation))
            open.push_back({sourceLine.number, command, true});
        else if (row != nullptr &&
                 (row->kind == CommandKind::EndsBlock || command == Commands::EndElevation) && !open.empty())
            open.pop_back();
    }

    // When every line had a result except an if-* that no later line with a result followed, such
    // as one at the end of the file, that if-* is where the next run starts.
    if (nextLine == 0)
    {
        const auto unconfirmed =
            std::find_if(open.begin(), open.end(), [](const OpenFrame& frame) { return !frame.confirmed; });
        if (unconfirmed != open.end())
        {
            nextLine = unconfirmed->line;
            open.erase(unconfirmed, open.end());
        }
    }
    // The counts come first; the number failed is the count of failure warnings collected above.
    report.notes.push_back(Note(file, 1,
                                DecimalText(done) + L" line(s) done, " +
                                    DecimalText(report.failedLines.size()) + L" failed, " +
                                    DecimalText(repeated) + L" run again on every pass"));
    // No stopping line was found, so the journal is reported complete.
    if (nextLine == 0)
    {
        if (nextLine == 0)
        {
            const auto unconfirmed = std::find_if(open.begin(), open.end(),
                                                  [](const OpenFrame& frame) { return !frame.confirmed; });
            if (unconfirmed != open.end())
            {
                nextLine = unconfirmed->line;
                open.erase(unconfirmed, open.end());
            }
        }
        report.notes.push_back(Note(file, 1, L"every line has its result: a new run changes nothing"));
        return report;
    }
    report.notes.push_back(Note(file, nextLine, L"the next run starts here"));
    // Frames left are those open at the stopping line, outermost first, because they were pushed
    // in file order.
    for (const OpenFrame& frame : open)
        report.notes.push_back(Note(file, frame.line,
                                    frame.command == Commands::RequiresElevation
                                        ? L"the elevated section opened here is still open"
                                        : L"the block of '" + frame.command +
                                              L"' opened here is still open (the next run tests it again)"));
    return report;
}
