/*
 * Looks up command rows in two ways that give the same answer. FindCommand walks the table and
 * returns the first exact match. CommandIndex sorts entries by keyword once and then
 * binary-searches them, keeping equal keywords in table order so that it returns the same first
 * row.
 */
#include "engine/CommandDispatch.h"

#include <algorithm>

const CommandRow* FindCommand(CommandTableView table, const std::wstring& command)
{
    for (const CommandRow& row : table)
    {
        if (command == row.keyword)
            return &row;
    }
    return nullptr;
}

bool IsConditionalCommand(CommandTableView table, const std::wstring& command)
{
    const CommandRow* row = FindCommand(table, command);
    return row != nullptr && row->kind == CommandKind::Conditional;
}

// Entries are views into the table's rows and keywords, so the table must outlive the index.
CommandIndex::CommandIndex(CommandTableView table)
{
    m_entries.reserve(table.size());
    for (const CommandRow& row : table)
    {
        const Entry entry{row.keyword, &row};
        // After any equal keyword, so that the first row of the table is found first.
        const auto position = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                               [](const Entry& a, const Entry& b) { return a.keyword < b.keyword; });
        m_entries.insert(position, entry);
    }
}

const CommandRow* CommandIndex::Find(std::wstring_view command) const
{
    // lower_bound lands on the first entry not less than the command, which is the earliest table
    // row among equal keywords. A different keyword there means no row matches.
    const auto position = std::lower_bound(m_entries.begin(), m_entries.end(), command,
                                           [](const Entry& entry, std::wstring_view key) { return entry.keyword < key; });
    return position != m_entries.end() && position->keyword == command ? position->row : nullptr;
}
