#include "app/DllRedirection.h"

#include "engine/Keywords.h"
#include "engine/LanguageTransforms.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"
#include "ui/UiLanguage.h"

#include <windows.h>

#include <string>
#include <vector>

bool DllRedirectionPresent()
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) >=
           path.size())
        path.resize(path.size() * 2);
    if (length == 0)
        return false;
    const std::wstring redirection = std::wstring(path.data(), length) + L".local";
    return GetFileAttributesW(redirection.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ShowDllRedirectionRefusal()
{
    // Start-up has not chosen the UI language yet.
    SetUiLanguage(LanguageTransforms().GetBestLanguageId(GetUserDefaultUILanguage()));
    PavexMessageBox(LocalizedStringFromResources(MessageSetupTitle),
                    LocalizedStringFromResources(MessageDllRedirectionRefused), Words::IconError,
                    BoxStyleForeground);
}
