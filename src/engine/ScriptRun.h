#pragma once
// The state of one processor run, given to every command step, and the seams through which the
// processor reaches modules that come later or that tests replace.

#include "engine/CommandDispatch.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BitsClient;
class ScriptLine;
struct SetupEngine;

struct ScriptPaths
{
    std::wstring input;  // the script file read by LoadScriptFile
    std::wstring output; // the journal written by SaveCommands
};

// What a run is given by its caller: the command table, the download client, and the services that
// tests replace.
struct ProcessorSeams
{
    CommandTableView commands;
    // The run's download client; without one (tests of other commands) every download fails.
    BitsClient* downloads = nullptr;
    // Cancels the download client's background jobs when the run fails.
    std::function<void()> cancelDownloadJobs = [] {};
    // Runs a delegable command while the elevation-required flag is set; without it the command runs here.
    CommandStep delegatedStep = nullptr;
};

// The run owns the journal (the script lines) and the cursor (the line being processed). Steps read
// and change lines other than their own, and move the cursor, only through its operations.
struct ScriptRun
{
    ScriptRun(SetupEngine& engine, ScriptPaths& paths, const ProcessorSeams& seams)
        : engine(engine), paths(paths), seams(seams), commands(seams.commands)
    {
    }

    SetupEngine& engine;
    ScriptPaths& paths;
    const ProcessorSeams& seams;
    const CommandIndex commands; // the rows of seams.commands, found by keyword
    int pendingEndIfCount = 0;
    int requiresElevationIndex = -1;
    bool saveRequested = false;

    // The cursor.
    int CurrentLine() const;
    int LineCount() const;
    bool LinesFollow() const { return CurrentLine() + 1 < LineCount(); }
    // The line processed after the current one: the one a step asked to go on at, or the next.
    int NextLine() const;

    // A line as it now stands.
    ScriptLine LineAt(int index) const;
    // The nearest line before `before` that `accepts` takes, or -1.
    int FindEarlierLine(int before, const std::function<bool(const ScriptLine&)>& accepts) const;
    // Sets the result of a line other than the current one and stores it.
    void SetLineResult(int index, const wchar_t* result);
    // Marks the nearest earlier conditional line that is not "success" as "success" and returns its
    // index, or -1 when there is none.
    int CloseNearestOpenConditional();

    // The processor goes on at `index` after the current line; the line count ends the run's loop.
    void GoOnAtLine(int index);
    // Replaces the script by the lines `load` puts into the emptied script lines and goes on at `index`;
    // lines before it are taken as they now stand. False (the script left empty) when `load` fails.
    bool ReplaceScriptAndGoOnAt(const std::function<bool(SetupEngine&)>& load, int index);

    // The processor's loop: the first line, the step to the next one, and storing a line (it keeps the
    // open conditionals up to date).
    void StartAtFirstLine();
    void MoveToNextLine();
    void StoreLine(int index, const ScriptLine& line);
    // The same for a line whose command row was already looked up (null: no row).
    void StoreLine(int index, const ScriptLine& line, const CommandRow* row);

    // An object that commands share for the length of this run, made on first use and released when
    // the run ends (one per type).
    template <typename T> T& PerRun()
    {
        std::unique_ptr<PerRunObject>& slot = m_perRunObjects[&PerRunKey<T>];
        if (!slot)
            slot = std::make_unique<PerRunHolder<T>>();
        return static_cast<PerRunHolder<T>&>(*slot).value;
    }

  private:
    // A per-run object of any type, destroyed through its base (no shared ownership is needed).
    struct PerRunObject
    {
        virtual ~PerRunObject() = default;
    };
    template <typename T> struct PerRunHolder final : PerRunObject
    {
        T value;
    };
    // One address per type, without run-time type information.
    template <typename T> static constexpr char PerRunKey = 0;
    std::map<const void*, std::unique_ptr<PerRunObject>> m_perRunObjects;
    int m_currentLine = 0; // the line being processed
    int m_goOnAt = -1;     // the line a step asked to go on at, or -1

    // Indices of stored conditional lines without "success", ascending. A step may mark earlier lines
    // "success" behind the processor's back (they are dropped when met) but must not reopen one.
    std::vector<int> m_openConditionals;

    void NoteStoredLine(int index, const ScriptLine& line, const CommandRow* row);
    void NoteOpenConditionalsBefore(int index);
};
