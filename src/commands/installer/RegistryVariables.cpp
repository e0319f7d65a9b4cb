/*
 * Loads the install-directory and installed-version variables from registry values named on the
 * line. If the registry read of the installed version fails and the line has an upgrade code, the
 * version falls back to the first related product's VersionString, converted by
 * InstalledVersionFromPackageVersion. The install-directory line is marked to repeat only when
 * found; the installed-version line is marked to repeat in every case.
 */
#include "commands/installer/RegistryVariables.h"

#include "commands/installer/InstalledVersion.h"
#include "commands/installer/ProductQueries.h"
#include "engine/Keywords.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"

namespace
{
// The version from the first product related to the upgrade code; the variable stays as it is otherwise.
void LoadVersionFromInstaller(SetupEngine& engine, const std::wstring& upgradeCode)
{
    constexpr char Category[] = "RunCommandReadRegistryInstalledVersion";
    // Logged as a warning because the registry read has already failed by the time this fallback
    // runs.
    LOG_WARNING(
        Category,
        L"Calling MsiEnumRelatedProductsW with Upgrade Code '%s' to find the installed msi and its msi "
        L"version.",
        upgradeCode.c_str());
    std::wstring productCode;
    const UINT result = FindRelatedProduct(upgradeCode, productCode);
    // With no related product, the variable keeps its current value, which the log reports as the
    // default.
    if (result == ERROR_NO_MORE_ITEMS)
    {
        LOG_INFO(Category,
                 L"MsiEnumRelatedProductsW reports not installed (returned ERROR_NO_MORE_ITEMS), defaulting "
                 L"version "
                 L"to '%s'.",
                 engine.variables.installedVersion.c_str());
        return;
    }
    // Any other enumeration error returns without a log line of its own.
    if (result != ERROR_SUCCESS)
        return;
    LOG_INFO(Category, L"Found installed msi with Product Code '%s'.", productCode.c_str());
    std::wstring packageVersion;
    // ReadProductVersion logs its own failure.
    if (ReadProductVersion(productCode, packageVersion, Category) != ERROR_SUCCESS)
        return;
    // For example, "10.17.5" becomes "10.1.1.0005": 17 / 16 is 1, 17 % 16 is 1, and the build is
    // padded to four digits.
    engine.variables.installedVersion = InstalledVersionFromPackageVersion(packageVersion);
    LOG_INFO(Category, L"msi version: '%s', Pavex version computed as '%s'.", packageVersion.c_str(),
             engine.variables.installedVersion.c_str());
}
} // namespace

void RunCommandReadRegistryInstallDirectory(SetupEngine& engine, ScriptLine& line)
{
    LOG_INFO("RunCommandReadRegistryInstallDirectory",
             L"Reading the installer-set install directory from the registry.");
    // Found: loaded again on every pass. Missing: the line stays "failure" and is not tried again.
    if (ReadRegistryString(line.Get(Params::RegistryPath), line.Get(Params::RegistryValueName),
                           engine.variables.installDirectory))
        line.Set(Params::Result, Words::Repeat);
}

void RunCommandReadRegistryInstalledVersion(SetupEngine& engine, ScriptLine& line)
{
    constexpr char Category[] = "RunCommandReadRegistryInstalledVersion";
    LOG_INFO(Category, L"Reading the installer-set installed version from the registry.");
    if (!ReadRegistryString(line.Get(Params::RegistryPath), line.Get(Params::RegistryValueName),
                            engine.variables.installedVersion))
    {
        if (line.Has(Params::UpgradeCode))
            LoadVersionFromInstaller(engine, line.Get(Params::UpgradeCode));
        else
            LOG_INFO(Category,
                     L"'%s' parameter not specified, can't request installed version from Windows Installer; "
                     L"defaulting version to '%s'.",
                     Params::UpgradeCode, engine.variables.installedVersion.c_str());
    }
    // The line is marked to repeat whether the registry, the installer or neither gave a version,
    // so it runs again on each pass.
    line.Set(Params::Result, Words::Repeat);
}
