/*
 * Detects a "<program>.local" redirection beside the program and refuses with a box in the user's
 * language.
 */
#include "app/DllRedirection.h"

#include "engine/Keywords.h"
#include "engine/LanguageTransforms.h"
#include "platform/FileExistence.h"
#include "platform/PathNames.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"
#include "ui/UiLanguage.h"

#include <windows.h>

#include <string>

bool DllRedirectionPresent()
{
    const std::wstring program = ProgramPath();
    // An empty path (the program path could not be read) counts as no redirection, since no
    // ".local" name can be formed from it.
    return !program.empty() && PathExists(program + L".local");
}

void ShowDllRedirectionRefusal()
{
    // Start-up has not chosen the UI language yet.
    SetUiLanguage(LanguageTransforms().GetBestLanguageId(GetUserDefaultUILanguage()));
    // Error icon, with the box brought to the foreground.
    PavexMessageBox(LocalizedStringFromResources(MessageSetupTitle),
                    LocalizedStringFromResources(MessageDllRedirectionRefused), Words::IconError,
                    BoxStyleForeground);
}
