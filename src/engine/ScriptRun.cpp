/*
 * Keeps the run's cursor and a list of open conditional lines that lets an end-if find its opening
 * line without scanning the script. Every store serializes the line into the engine's script
 * lines. A stored conditional line without "success" has its index recorded in ascending order.
 * The cursor moves to the line a step chose, or to the next one, and the choice is cleared on each
 * move. Replacing the script rebuilds the list from the lines before the point where the run goes
 * on.
 */
#include "engine/ScriptRun.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

#include <algorithm>

namespace
{
bool IsOpenConditional(const CommandRow* row, const ScriptLine& line)
{
    return row != nullptr && row->kind == CommandKind::Conditional &&
           line.Get(Params::Result) != Words::Success;
}
} // namespace

void ScriptRun::NoteStoredLine(int index, const ScriptLine& line, const CommandRow* row)
{
    // Only conditional rows whose result is not "success" are tracked; storing one that became
    // "success" does not remove it here, and CloseNearestOpenConditional drops it when it is met.
    if (!IsOpenConditional(row, line))
        return;
    // Lines are stored in ascending order, except that a step may store an earlier one again.
    if (m_openConditionals.empty() || m_openConditionals.back() < index)
    {
        m_openConditionals.push_back(index);
        return;
    }
    // An earlier line stored again goes into its sorted place unless it is already listed: the
    // list {2, 7} with index 5 becomes {2, 5, 7}.
    const auto position = std::lower_bound(m_openConditionals.begin(), m_openConditionals.end(), index);
    if (*position != index)
        m_openConditionals.insert(position, index);
}

void ScriptRun::StoreLine(int index, const ScriptLine& line)
{
    StoreLine(index, line, commands.Find(line.Command()));
}

void ScriptRun::StoreLine(int index, const ScriptLine& line, const CommandRow* row)
{
    engine.scriptLines[static_cast<size_t>(index)] = line.Serialize();
    NoteStoredLine(index, line, row);
}

int ScriptRun::CurrentLine() const
{
    return m_currentLine;
}

int ScriptRun::LineCount() const
{
    return static_cast<int>(engine.scriptLines.size());
}

int ScriptRun::NextLine() const
{
    return m_goOnAt >= 0 ? m_goOnAt : m_currentLine + 1;
}

ScriptLine ScriptRun::LineAt(int index) const
{
    return ScriptLine(engine.scriptLines.at(static_cast<size_t>(index)));
}

int ScriptRun::FindEarlierLine(int before, const std::function<bool(const ScriptLine&)>& accepts) const
{
    // Scanning starts just below the lesser of before and the line count, so a before past the end
    // begins at the last line.
    for (int index = std::min(before, LineCount()) - 1; index >= 0; --index)
    {
        if (accepts(LineAt(index)))
            return index;
    }
    return -1;
}

void ScriptRun::SetLineResult(int index, const wchar_t* result)
{
    ScriptLine line = LineAt(index);
    line.Set(Params::Result, result);
    StoreLine(index, line);
}

void ScriptRun::GoOnAtLine(int index)
{
    m_goOnAt = index;
}

bool ScriptRun::ReplaceScriptAndGoOnAt(const std::function<bool(SetupEngine&)>& load, int index)
{
    // The lines are cleared before load runs, so a failed load leaves the script empty and the
    // cursor untouched.
    engine.scriptLines.clear();
    if (!load(engine))
        return false;
    GoOnAtLine(index);
    NoteOpenConditionalsBefore(index);
    return true;
}

void ScriptRun::StartAtFirstLine()
{
    m_goOnAt = -1;
    m_currentLine = 0;
}

void ScriptRun::MoveToNextLine()
{
    m_currentLine = NextLine();
    m_goOnAt = -1;
}

int ScriptRun::CloseNearestOpenConditional()
{
    while (!m_openConditionals.empty())
    {
        const int index = m_openConditionals.back();
        m_openConditionals.pop_back();
        // Entries at or after the current line, or beyond the end of a shorter replaced script,
        // are discarded without closing anything.
        if (index >= m_currentLine || static_cast<size_t>(index) >= engine.scriptLines.size())
            continue;
        ScriptLine line(engine.scriptLines[static_cast<size_t>(index)]);
        if (!IsOpenConditional(commands.Find(line.Command()), line))
            continue; // closed behind our back
        LOG_INFO("Run", L"Setting result for line number %d: '%s' to '%s'.", index, line.Command().c_str(),
                 Words::Success);
        // The line is written straight into the script lines, and the popped entry is not added
        // back.
        line.Set(Params::Result, Words::Success);
        engine.scriptLines[static_cast<size_t>(index)] = line.Serialize();
        return index;
    }
    return -1;
}

void ScriptRun::NoteOpenConditionalsBefore(int index)
{
    m_openConditionals.clear();
    for (int i = 0; i < index && static_cast<size_t>(i) < engine.scriptLines.size(); ++i)
    {
        const ScriptLine line(engine.scriptLines[static_cast<size_t>(i)]);
        NoteStoredLine(i, line, commands.Find(line.Command()));
    }
}
