/*
 * Reads message texts from a module's message tables. FormatTableMessage takes one table language
 * as it is and returns empty text on any failure. LocalizedString first tries the table of the UI
 * language. If that gives nothing, it logs the system error and the message ID, then retries with
 * the English table.
 */
#include "ui/MessageTable.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

std::wstring FormatTableMessage(HMODULE module, DWORD messageId, DWORD tableLanguage)
{
    // No argument list and no FORMAT_MESSAGE_IGNORE_INSERTS: "%%" and "%0" are resolved, while a
    // stray insert such as "%1" makes the call fail instead of reading arguments that do not exist.
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER, module, messageId,
                       tableLanguage, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The buffer is handed to owner before the early return, so that return does not skip it.
    const UniqueLocalMemory owner(text);
    if (length == 0 || text == nullptr)
        return {};
    return std::wstring(text, length);
}

std::wstring LocalizedString(HMODULE module, DWORD messageId, LANGID uiLanguage)
{
    std::wstring text = FormatTableMessage(module, messageId, MessageTableLanguage(uiLanguage));
    if (!text.empty())
        return text;

    // GetLastError is called immediately after the failed lookup, before the logging calls can
    // change it.
    const DWORD error = GetLastError();
    LOG_ERROR("LocalizedStringFromResources", L"Error message: %s",
              FormatSystemMessage(error, nullptr, 0).c_str());
    LOG_ERROR(
        "LocalizedStringFromResources",
        L"Failed to retrieve string with Message ID '%d' from exe's resources in system language 0x%02x, "
        L"defaulting to en (0x09).",
        static_cast<int>(messageId), static_cast<unsigned>(uiLanguage));
    // The English table can be empty too, and then empty text is returned.
    return FormatTableMessage(module, messageId, MessageTableLanguage(EnglishLanguage));
}
