#include "app/ProcessEntry.h"

#include "app/CommandLine.h"
#include "app/DllRedirection.h"
#include "app/ModuleVersion.h"
#include "app/RestartOffer.h"
#include "app/SetupRun.h"
#include "engine/ExitCodes.h"
#include "engine/Keywords.h"
#include "engine/SetupEngine.h"
#include "logging/AlwaysAppend.h"
#include "logging/Log.h"
#include "logging/Logging.h"
#include "platform/SystemLibrary.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"
#include "resource.h"
#include "system/ComApartment.h"
#include "system/WindowsVersion.h"
#include "ui/LanguageOverride.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

#include <shlobj.h>

#include <exception>
#include <memory>

namespace
{
constexpr char Category[] = "Module";

void InitializeModule(HINSTANCE instance)
{
    std::wstring product = GetResourcesString(IDS_SETUP_DIRECTORY, L"Setup Directory");
    if (product.empty())
        product = L"Pavex";
    const std::wstring subfolder = L"\\Quorvance\\Logs\\" + product + L"\\";
    // The elevated copy writes as administrator to a place the user's registry names.
    const LogFileTrust trust = HasElevatedSwitch(GetCommandLineW()) ? LogFileTrust::ExistingPlainFileOnly
                                                                    : LogFileTrust::AsConfigured;
    InitializeLogging(instance, true, true, subfolder.c_str(), trust);
    // The version resource is read only for the log.
    if (!IsLogEnabled(SeverityInfo))
        return;
    const FileVersion version = ModuleFileVersion(instance);
    LOG_INFO(Category, L"Initializing module (version %d.%d.%d.%d).", version.major, version.minor,
             version.patch, version.build);
}

bool ProductKeyPresent()
{
    UniqueRegKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, ProductKeyPath().c_str(), 0, KEY_READ, key.Put()) ==
           ERROR_SUCCESS;
}

bool DocumentsFolderResolves()
{
    wchar_t folder[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder));
}

// An error that no command caught ends the run with "fail" instead of the runtime's abort (whose exit
// code callers would read as "reboot"). The processor has saved the journal of the finished lines, so
// the failing line runs again next time.
template <typename Body> ExitCode CallEndingUnexpectedErrorsWithFail(Body&& body)
{
    try
    {
        return body();
    }
    catch (const _com_error& error)
    {
        if (IsLogEnabled(SeverityError))
            LOG_ERROR(Category, L"Setup ended by an unexpected error: %s",
                      DescribeComError(error, __FILE_NAME__, __LINE__).c_str());
    }
    catch (const std::exception& error)
    {
        if (IsLogEnabled(SeverityError))
            LOG_ERROR(Category, L"Setup ended by an unexpected error: %s",
                      DescribeException(error.what(), __FILE_NAME__, __LINE__).c_str());
    }
    return ExitFail;
}

ExitCode RunInitialisedProcess()
{
    if (!ReadOsVersion())
    {
        if (IsLogEnabled(SeverityError))
        {
            const DWORD error = GetLastError();
            LOG_ERROR(Category, L"GetVersionEx failed to retrieve OS version. GetLastError: 0x%X, '%s'",
                      error, FormatSystemMessage(error, nullptr, 0).c_str());
        }
        return ExitFail;
    }
    if (!IsSupportedWindowsVersion(VER_GREATER_EQUAL, 10, 0, 0, 0, 14393))
    {
        LOG_ERROR(Category, L"The OS did not pass the VerifyVersionInfo test.");
        PavexMessageBox(LocalizedStringFromResources(MessageSetupTitle),
                        LocalizedStringFromResources(MessageWindowsOutdated), std::wstring(),
                        BoxStyleForeground);
        return ExitFail;
    }
    const bool productKeyPresent = ProductKeyPresent();
    RemoveAlwaysAppendAfterRestart();
    // Only Windows 10 and later get here, so the Vista condition always holds.
    if (!DocumentsFolderResolves())
    {
        PavexMessageBox(LocalizedStringFromResources(MessageSetupTitle),
                        LocalizedStringFromResources(MessageInsufficientRights), Words::IconWarning,
                        BoxStyleDefault);
        return ExitRetry;
    }

    const auto engine = std::make_unique<SetupEngine>();
    ExitCode returnCode = ExitFail;
    {
        // COM is entered by the first command that needs it, and left once the run's objects are gone.
        const ComApartmentScope apartment;
        returnCode = CallEndingUnexpectedErrorsWithFail(
            [&] { return RunSetup(*engine, GetCommandLineW(), productKeyPresent); });
    }

    if (engine->outcome.restartAtExit)
        OfferRestart(returnCode);
    LOG_INFO(Category, L"Terminating module, return code %d.", returnCode);
    return returnCode;
}

} // namespace

ExitCode RunProcess(HINSTANCE instance)
{
    // First of all: a DLL planted beside the program (say in a Downloads folder) is never loaded.
    RestrictDllSearchToSystem32();
    // Redirection would override even that; nothing has been loaded at run time yet.
    if (DllRedirectionPresent())
    {
        ShowDllRedirectionRefusal();
        return ExitFail;
    }
    InitializeModule(instance);
    const ExitCode returnCode = CallEndingUnexpectedErrorsWithFail(RunInitialisedProcess);
    ShutdownLogging();
    return returnCode;
}
