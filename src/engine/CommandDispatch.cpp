#include "engine/CommandDispatch.h"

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
