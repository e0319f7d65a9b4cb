/*
 * Ends a run that asked for a restart. The user is asked first unless the code is ExitRebootNow.
 * The restart is given the reason of a planned application installation.
 */
#include "app/RestartOffer.h"

#include "app/WindowsRestart.h"
#include "engine/ExitCodes.h"
#include "logging/Log.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

namespace
{
constexpr char Category[] = "Module";
constexpr DWORD kRestartReason =
    SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION;
} // namespace

void OfferRestart(ExitCode returnCode)
{
    const std::wstring title = LocalizedStringFromResources(MessageSetupTitle);
    const std::wstring text = LocalizedStringFromResources(MessageRestartQuestion);
    if (returnCode != ExitRebootNow &&
        PavexMessageBox(title, text, std::wstring(), BoxStyleYesNoForeground) != IDYES)
        return;
    LOG_INFO(Category, L"Shutting down Windows.");
    // A failed restart is only logged; the caller's exit code stays as it was.
    if (!RestartWindows(kRestartReason, false))
        LOG_ERROR(Category, L"Attempt to reboot failed. Return value is 0x%X.", GetLastError());
}
