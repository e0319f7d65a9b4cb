#pragma once
// The state of one processor run, given to every command step, and the seams through which the
// processor reaches modules that come later or that tests replace.

#include "engine/CommandDispatch.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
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

struct ScriptRun
{
    ScriptRun(SetupEngine& engine, ScriptPaths& paths, const ProcessorSeams& seams)
        : engine(engine), paths(paths), seams(seams), commands(seams.commands)
    {
    }

    SetupEngine& engine; // its currentLineIndex is the loop index; a step may move it
    ScriptPaths& paths;
    const ProcessorSeams& seams;
    const CommandIndex commands; // the rows of seams.commands, found by keyword
    int lineCount = 0; // taken before the loop and again when the script is replaced
    int pendingEndIfCount = 0;
    int requiresElevationIndex = -1;
    bool saveRequested = false;

    // Serializes the line into the script lines at index and keeps the open conditionals up to date.
    void StoreLine(int index, const ScriptLine& line);
    // The same for a line whose command row was already looked up (null: no row).
    void StoreLine(int index, const ScriptLine& line, const CommandRow* row);

    // Marks the nearest earlier conditional line that is not "success" as "success" and returns its
    // index, or -1 when there is none.
    int CloseNearestOpenConditional();

    // After the script lines were replaced: lines before index are taken as they now stand.
    void ScriptReplaced(int index);

    // An object that commands share for the length of this run, made on first use and released when
    // the run ends (one per type).
    template <typename T> T& PerRun()
    {
        std::shared_ptr<void>& slot = m_perRunObjects[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> m_perRunObjects;

    // Indices of stored conditional lines without "success", ascending. A step may mark earlier lines
    // "success" behind the processor's back (they are dropped when met) but must not reopen one.
    std::vector<int> m_openConditionals;

    void NoteStoredLine(int index, const ScriptLine& line, const CommandRow* row);
};
