#include "app/RestartOffer.h"

#include "app/Reboot.h"
#include "engine/ExitCodes.h"
#include "logging/Log.h"
#include "ui/Messages.h"

namespace
{
constexpr wchar_t kCategory[] = L"Module";
constexpr DWORD kRestartReason =
    SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION;
constexpr UINT kYesNoForeground = 0x10084;
} // namespace

void OfferRestart(int returnCode)
{
    const std::wstring title = LocalizedStringFromResources(215);
    const std::wstring text = LocalizedStringFromResources(217);
    if (returnCode != ExitRebootNow &&
        PavexMessageBox(title, text, std::wstring(), kYesNoForeground) != IDYES)
        return;
    LOG_INFO(kCategory, L"Shutting down Windows.");
    if (!Reboot(kRestartReason, false))
        LOG_ERROR(kCategory, L"Attempt to reboot failed. Return value is 0x%X.", GetLastError());
}
