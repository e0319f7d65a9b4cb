/*
 * Looks up a message in the executable's resources under the current UI language.
 */
#include "ui/MessageTable.h"
#include "ui/Messages.h"
#include "ui/UiLanguage.h"

std::wstring LocalizedStringFromResources(DWORD messageId)
{
    return LocalizedString(ResourceModule(), messageId, UiLanguage());
}
