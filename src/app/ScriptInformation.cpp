/*
 * Builds and shows the scripturl information box from three string-table entries.
 */
#include "app/ScriptInformation.h"

#include "resource.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

#include <windows.h>

std::wstring ScriptInformationText()
{
    return L"Auto Update script URL: " + GetResourcesString(IDS_SCRIPT_URL, L"Script URL") + L"\n" +
           L"Setup directory: " + GetResourcesString(IDS_SETUP_DIRECTORY, L"Setup Directory") + L"\n" +
           L"Registry Key: " + GetResourcesString(IDS_REGISTRY_KEY, L"Registry Key") + L"\n";
}

void ShowScriptInformation()
{
    // Only the primary language part is kept, so the title follows the user's language without its
    // regional variant.
    const LANGID userLanguage = PRIMARYLANGID(::GetUserDefaultLangID());
    const std::wstring title = MessageInLanguage(MessageSetupTitle, userLanguage);
    PavexMessageBox(title, ScriptInformationText(), std::wstring(), BoxStyleDefault);
}
