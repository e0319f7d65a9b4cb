#include "logging/Log.h"
#include "ui/Messages.h"
#include "ui/UiLanguage.h"

#include <cwchar>

namespace
{
constexpr LANGID EnglishUnitedStates = 1033;

// The decimal number at the start of the text, as wcstol reads it; no digits give 0, which no table holds.
DWORD LeadingMessageId(const std::wstring& text)
{
    return static_cast<DWORD>(std::wcstol(text.c_str(), nullptr, 10));
}
} // namespace

std::wstring LookupMessage(const std::wstring& messageIdText, const std::wstring& scriptText)
{
    if (messageIdText.empty())
    {
        LOG_INFO(L"LookupMessage", L"Message ID not specified, using script's string value of '%s'.",
                 scriptText.c_str());
        return scriptText;
    }

    std::wstring text = LocalizedStringFromResources(LeadingMessageId(messageIdText));
    if (text.empty())
    {
        LOG_WARNING(
            L"LookupMessage",
            L"Could not find localized string with Message ID '%s' in the message table, using script's "
            L"string value of '%s'.",
            messageIdText.c_str(), scriptText.c_str());
        return scriptText;
    }

    // Under English a script may correct a text without a new message table.
    if (UiLanguage() == EnglishUnitedStates && !scriptText.empty() && scriptText != text)
    {
        LOG_WARNING(
            L"LookupMessage",
            L"English string from script '%s' does not match English string from messages '%s', using "
            L"script string.",
            scriptText.c_str(), text.c_str());
        return scriptText;
    }
    return text;
}
