/*
 * Exposes the program's message lookups and its message box. All resources come from the
 * executable's own module. LookupMessage decides between a script's text and the table text. The
 * last function picks the icon through ChooseMessageBoxIcon, logs the box and shows it through
 * MessageBoxIndirectW.
 */
#include "ui/Messages.h"
#include "logging/Log.h"
#include "resource.h"
#include "ui/MessageBoxIcon.h"
#include "ui/MessageTable.h"
#include "ui/ResourceString.h"
#include "ui/UiLanguage.h"

#include <cwchar>

HMODULE ResourceModule()
{
    // The resources are linked into the executable itself.
    return GetModuleHandleW(nullptr);
}

std::wstring LocalizedStringFromResources(DWORD messageId)
{
    return LocalizedString(ResourceModule(), messageId, UiLanguage());
}

std::wstring MessageInLanguage(DWORD messageId, LANGID tableLanguage)
{
    // The table language is used exactly, without mapping through MessageTableLanguage; only the
    // English fallback is mapped.
    std::wstring text = FormatTableMessage(ResourceModule(), messageId, tableLanguage);
    if (text.empty())
        text = FormatTableMessage(ResourceModule(), messageId, MessageTableLanguage(EnglishLanguage));
    return text;
}

std::wstring GetResourcesString(UINT stringId, const wchar_t* name)
{
    // The name argument is passed through to LoadResourceString unchanged.
    return LoadResourceString(ResourceModule(), stringId, name);
}

namespace
{
// The decimal number at the start of the text, as wcstol reads it; no digits give 0, which no table holds.
DWORD LeadingMessageId(const std::wstring& text)
{
    // For example, "246" gives 246, "12abc" gives 12, and "abc" gives 0.
    return static_cast<DWORD>(std::wcstol(text.c_str(), nullptr, 10));
}
} // namespace

std::wstring LookupMessage(const std::wstring& messageIdText, const std::wstring& scriptText)
{
    // With no ID the script's text is used, even when it is empty.
    if (messageIdText.empty())
    {
        LOG_INFO("LookupMessage", L"Message ID not specified, using script's string value of '%s'.",
                 scriptText.c_str());
        return scriptText;
    }

    std::wstring text = LocalizedStringFromResources(LeadingMessageId(messageIdText));
    // A missing message, including the ID 0 from text without digits, falls back to the script
    // text.
    if (text.empty())
    {
        LOG_WARNING(
            "LookupMessage",
            L"Could not find localized string with Message ID '%s' in the message table, using script's "
            L"string value of '%s'.",
            messageIdText.c_str(), scriptText.c_str());
        return scriptText;
    }

    // Under English a script may correct a text without a new message table.
    if (UiLanguage() == EnglishLanguage && !scriptText.empty() && scriptText != text)
    {
        // The table text is used when the UI language is not English, when the script text is
        // empty or when the two texts are equal.
        LOG_WARNING(
            "LookupMessage",
            L"English string from script '%s' does not match English string from messages '%s', using "
            L"script string.",
            scriptText.c_str(), text.c_str());
        return scriptText;
    }
    return text;
}

int PavexMessageBox(const std::wstring& title, const std::wstring& text, const std::wstring& iconWord,
                    UINT style)
{
    const MessageBoxIcon icon = ChooseMessageBoxIcon(iconWord, style);
    if (icon.unrecognized)
        LOG_WARNING("PavexMessageBox", L"Unrecognized icon type '%s'.", iconWord.c_str());
    LOG_INFO("PavexMessageBox", L"Displaying message box with title '%s', message '%s' and %s icon.",
             title.c_str(), text.c_str(), icon.label);

    MSGBOXPARAMSW params{};
    params.cbSize = sizeof(params);
    params.hwndOwner = nullptr;
    // hInstance and lpszIcon supply the program icon and matter only while MB_USERICON is still in
    // the style; a recognized icon word removes it.
    params.hInstance = ResourceModule();
    params.lpszText = text.c_str();
    params.lpszCaption = title.c_str();
    params.dwStyle = icon.style;
    params.lpszIcon = MAKEINTRESOURCEW(IDI_PRODUCT);
    params.dwContextHelpId = 0;
    params.lpfnMsgBoxCallback = nullptr;
    params.dwLanguageId = 0;
    // The owner is null, so the box has no parent window, and the button ID the user chose is
    // returned.
    return MessageBoxIndirectW(&params);
}
