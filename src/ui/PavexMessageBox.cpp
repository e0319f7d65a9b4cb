/*
 * Shows a message box whose style and icon come from ChooseMessageBoxIcon, logs the request and
 * any unrecognized icon word first, and returns the id of the pressed button.
 */
#include "logging/Log.h"
#include "resource.h"
#include "ui/MessageBoxIcon.h"
#include "ui/Messages.h"

int PavexMessageBox(const std::wstring& title, const std::wstring& text, const std::wstring& iconWord,
                    UINT style)
{
    const MessageBoxIcon icon = ChooseMessageBoxIcon(iconWord, style);
    if (icon.unrecognized)
        LOG_WARNING(L"PavexMessageBox", L"Unrecognized icon type '%s'.", iconWord.c_str());
    LOG_INFO(L"PavexMessageBox", L"Displaying message box with title '%s', message '%s' and %s icon.",
             title.c_str(), text.c_str(), icon.label);

    MSGBOXPARAMSW params{};
    params.cbSize = sizeof(params);
    params.hwndOwner = nullptr;
    params.hInstance = ResourceModule();
    params.lpszText = text.c_str();
    params.lpszCaption = title.c_str();
    // The chosen style alone decides the icon: MessageBoxIndirectW loads lpszIcon from hInstance
    // only when that style includes MB_USERICON.
    params.dwStyle = icon.style;
    params.lpszIcon = MAKEINTRESOURCEW(IDI_PRODUCT);
    params.dwContextHelpId = 0;
    params.lpfnMsgBoxCallback = nullptr;
    // Language 0 leaves the language of the button texts to the system.
    params.dwLanguageId = 0;
    return MessageBoxIndirectW(&params);
}
