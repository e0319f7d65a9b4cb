#include "platform/UniqueHandle.h"
#include "ui/MessageTable.h"

std::wstring FormatTableMessage(HMODULE module, DWORD messageId, DWORD tableLanguage)
{
    // No argument list and no FORMAT_MESSAGE_IGNORE_INSERTS: "%%" and "%0" are resolved, while a
    // stray insert such as "%1" makes the call fail instead of reading arguments that do not exist.
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER, module, messageId,
                       tableLanguage, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const UniqueLocalMemory owner(text);
    if (length == 0 || text == nullptr)
        return {};
    return std::wstring(text, length);
}
