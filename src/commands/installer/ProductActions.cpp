/*
 * Runs the reinstall and uninstall commands against an installed product. Each command first sets
 * the UI level. It then finds the product code, either from the line or through the first product
 * related to the upgrade code, and calls Windows Installer. Finally, RecordProductActionOutcome
 * turns the return code into the line's result, its msi-result and the reboot flag. When no
 * product code is found, the command returns before calling the installer and sets no result.
 */
#include "commands/installer/ProductActions.h"

#include "commands/installer/InstallerCommandLine.h"
#include "commands/installer/InstallerOutcome.h"
#include "commands/installer/ProductQueries.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "logging/Utf.h"
#include "system/InstallerUiLevel.h"
#include "system/MsiLibrary.h"

#include <optional>

namespace
{
// The line's product code, else the one found through its upgrade code; none (logged) otherwise.
std::optional<std::wstring> ProductCodeOf(const ScriptLine& line, const char* category)
{
    // A product code wins over an upgrade code when the line has both.
    if (line.Has(Params::ProductCode))
        return line.Get(Params::ProductCode);
    if (!line.Has(Params::UpgradeCode))
    {
        LOG_ERROR(category, L"One of '%s' or '%s' must be specified.", Params::ProductCode,
                  Params::UpgradeCode);
        return std::nullopt;
    }
    const std::wstring& upgradeCode = line.Get(Params::UpgradeCode);
    LOG_INFO(category, L"Calling MsiEnumRelatedProductsW with Upgrade Code '%s' to find the installed msi.",
             upgradeCode.c_str());
    std::wstring productCode;
    // Only the first related product is taken; other products with the same upgrade code are
    // ignored.
    const UINT result = FindRelatedProduct(upgradeCode, productCode);
    if (result != ERROR_SUCCESS)
    {
        LOG_ERROR(category, L"MsiEnumRelatedProductsW returned error code %d.", static_cast<int>(result));
        return std::nullopt;
    }
    LOG_INFO(category, L"Found installed msi with Product Code '%s'.", productCode.c_str());
    return productCode;
}
} // namespace

void RecordProductActionOutcome(SetupEngine& engine, ScriptLine& line, UINT code, const wchar_t* function,
                                const char* category)
{
    const InstallerOutcome outcome = OutcomeOfInstallerCode(code);
    // Each code gets at most one log line here: 0 logs success, 1641 logs the restart, and any
    // failure logs its code. 3010 succeeds with no line of its own.
    if (code == ERROR_SUCCESS)
        LOG_INFO(category, L"%s succeeded.", function);
    else if (outcome.reboot == RebootNow)
        LogRestartInitiated(category);
    else if (!outcome.succeeded)
        LOG_ERROR(category, L"%s failed with return code %d.", function, static_cast<int>(code));
    RaiseRebootFlag(engine, outcome.reboot);
    line.Set(Params::Result, outcome.succeeded ? Words::Success : Words::Failure);
    // The raw code is kept even on success, for example "3010" for a success that needs a restart.
    line.Set(Params::MsiResult, DecimalText(static_cast<int>(code)));
}

void RunCommandReinstall(SetupEngine& engine, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandReinstall";
    // The level is set before the product lookup, so it applies even when the lookup fails; the
    // returned level is only logged.
    const INSTALLUILEVEL level = SetInstallerUILevel(line.Get(Params::UiLevel), INSTALLUILEVEL_BASIC, engine);
    const std::optional<std::wstring> productCode = ProductCodeOf(line, Category);
    if (!productCode)
        return;
    LOG_INFO(Category,
             L"Reinstalling product '%s' with reinstall mode 'REINSTALLMODE_FILEREPLACE', UI level %d.",
             productCode->c_str(), static_cast<int>(level));
    // Unlike uninstall, reinstall passes no command line or transform.
    const UINT code = Msi::ReinstallProduct(productCode->c_str(), REINSTALLMODE_FILEREPLACE);
    RecordProductActionOutcome(engine, line, code, L"MsiReinstallProductW", Category);
}

void RunCommandUninstall(SetupEngine& engine, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandUninstall";
    const INSTALLUILEVEL level = SetInstallerUILevel(line.Get(Params::UiLevel), INSTALLUILEVEL_BASIC, engine);
    const std::optional<std::wstring> productCode = ProductCodeOf(line, Category);
    if (!productCode)
        return;
    const std::wstring commandLine =
        AppendTransform(line.Get(Params::CommandLine), ChooseTransform(engine, line));
    LOG_INFO(Category, L"Uninstalling product '%s' with command line '%s', UI level %d.",
             productCode->c_str(), commandLine.c_str(), static_cast<int>(level));
    // INSTALLSTATE_ABSENT at the default install level removes the product, using the line's
    // properties and transform.
    const UINT code = Msi::ConfigureProductEx(productCode->c_str(), INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT,
                                              commandLine.c_str());
    RecordProductActionOutcome(engine, line, code, L"MsiConfigureProductExW", Category);
}
