/*
 * Returns the message in exactly the given table language or, when that is empty, in the table
 * that MessageTableLanguage maps for 1033.
 */
#include "ui/MessageTable.h"
#include "ui/Messages.h"

std::wstring MessageInLanguage(DWORD messageId, LANGID tableLanguage)
{
    std::wstring text = FormatTableMessage(ResourceModule(), messageId, tableLanguage);
    if (text.empty())
        text = FormatTableMessage(ResourceModule(), messageId, MessageTableLanguage(1033));
    return text;
}
