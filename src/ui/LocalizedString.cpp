/*
 * Returns a message from the UI language's table, and falls back to the English table 0x09 when
 * that text is empty, logging why.
 */
#include "logging/Log.h"
#include "reporting/Errors.h"
#include "ui/MessageTable.h"

namespace
{
constexpr WORD EnglishTable = 0x09;
}

std::wstring LocalizedString(HMODULE module, DWORD messageId, LANGID uiLanguage)
{
    std::wstring text = FormatTableMessage(module, messageId, MessageTableLanguage(uiLanguage));
    if (!text.empty())
        return text;

    // The last error is read before logging, because the logging calls could overwrite it.
    const DWORD error = GetLastError();
    LOG_ERROR(L"LocalizedStringFromResources", L"Error message: %s",
              FormatSystemMessage(error, nullptr, 0).c_str());
    LOG_ERROR(
        L"LocalizedStringFromResources",
        L"Failed to retrieve string with Message ID '%d' from exe's resources in system language 0x%02x, "
        L"defaulting to en (0x09).",
        static_cast<int>(messageId), static_cast<unsigned>(uiLanguage));
    return FormatTableMessage(module, messageId, EnglishTable);
}
