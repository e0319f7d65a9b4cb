/*
 * Finds the installed product for an upgrade code, reads its VersionString and compares it with a
 * minimum. The if-installed and if-not-installed conditionals share one routine. That routine asks
 * Windows Installer when an upgrade code is given, or compares against the installed-version
 * variable when only a version is given. Entering the block returns true; skipping it sets the
 * line's result to success and returns false.
 */
#include "commands/installer/ProductQueries.h"

#include "engine/Keywords.h"
#include "engine/RegistryCheck.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "system/MsiLibrary.h"

namespace
{
constexpr DWORD kProductCodeLength = 39; // a braced GUID and its terminator
// A VersionString longer than 49 characters does not fit, so the call fails and is logged as a
// failure.
constexpr DWORD kVersionLength = 50;
constexpr wchar_t kVersionStringProperty[] = L"VersionString";

// "" when the code is the expected one, else "not ", for the log's "(not ERROR_...)" notes.
const wchar_t* NotUnless(bool expected)
{
    return expected ? L"" : L"not ";
}

const wchar_t* TrueOrFalse(bool value)
{
    return value ? L"true" : L"false";
}

// Which way a conditional of the family enters its block.
enum class Expect
{
    Installed,
    NotInstalled,
};

bool RunInstalledConditional(const SetupEngine& engine, ScriptLine& line, Expect expect, const char* category)
{
    const std::wstring& upgradeCode = line.Get(Params::UpgradeCode);
    const std::wstring& version = line.Get(Params::Version);
    const wchar_t* keyword = line.Command().c_str();
    // A missing version is logged even when an upgrade code is given; IsProductInstalled then gets
    // an empty minimum, which any installed version passes.
    if (version.empty())
        LOG_ERROR(category, L"Parameter '%s' not found for '%s' command.", Params::Version, keyword);

    bool enter = false;
    if (!upgradeCode.empty())
    {
        // With an upgrade code, the installed product decides and the version variable is not
        // consulted.
        enter = IsProductInstalled(upgradeCode, version) == (expect == Expect::Installed);
    }
    else if (!version.empty())
    {
        // A comparison result of zero or below counts as installed, meaning the required version
        // is not above the one the variable holds.
        const bool installed = CompareVersionStrings(version, engine.variables.installedVersion) <= 0;
        enter = installed == (expect == Expect::Installed);
        if (expect == Expect::Installed)
            LOG_INFO(category, L"Installed: %s", TrueOrFalse(enter));
        else
            LOG_INFO(category, L"Not installed: %s", TrueOrFalse(enter));
    }
    else
    {
        LOG_ERROR(category, L"One of '%s' or '%s' must be specified with the '%s' command.",
                  Params::UpgradeCode, Params::Version, keyword);
        // With neither parameter the product counts as not installed, so only if-not-installed
        // enters its block.
        enter = expect == Expect::NotInstalled;
    }

    if (enter)
        return true;
    LOG_INFO(category, L"Skipping if block.");
    // A skipped block is still a success for the line.
    line.Set(Params::Result, Words::Success);
    return false;
}
} // namespace

UINT FindRelatedProduct(const std::wstring& upgradeCode, std::wstring& productCode)
{
    wchar_t buffer[kProductCodeLength] = {};
    const UINT result = Msi::EnumRelatedProducts(upgradeCode.c_str(), 0, buffer);
    // productCode is written only when the call succeeds.
    if (result == ERROR_SUCCESS)
        productCode = buffer;
    return result;
}

UINT ReadProductVersion(const std::wstring& productCode, std::wstring& version, const char* category)
{
    wchar_t buffer[kVersionLength] = {};
    // On input, size is the buffer's capacity in characters.
    DWORD size = kVersionLength;
    const UINT result = Msi::GetProductInfo(productCode.c_str(), kVersionStringProperty, buffer, &size);
    if (result == ERROR_SUCCESS)
        version = buffer;
    else
        LOG_ERROR(category,
                  L"MsiGetProductInfoW called with 'VersionString' failed with return value %d "
                  L"(%sERROR_UNKNOWN_PROPERTY).",
                  static_cast<int>(result), NotUnless(result == ERROR_UNKNOWN_PROPERTY));
    return result;
}

bool IsProductInstalled(const std::wstring& upgradeCode, const std::wstring& minimumVersion)
{
    constexpr char Category[] = "IsProductInstalled";
    LOG_INFO(Category, L"Calling MsiEnumRelatedProductsW with Upgrade Code '%s' to find the installed msi.",
             upgradeCode.c_str());
    std::wstring productCode;
    const UINT result = FindRelatedProduct(upgradeCode, productCode);
    bool installed = false;
    if (result == ERROR_SUCCESS)
    {
        LOG_INFO(Category, L"Found installed msi with Product Code '%s'.", productCode.c_str());
        std::wstring version;
        // A product that is found but whose version cannot be read counts as not installed.
        if (ReadProductVersion(productCode, version, Category) == ERROR_SUCCESS)
            installed = CompareVersionStrings(minimumVersion, version) <= 0;
    }
    else if (result == ERROR_NO_MORE_ITEMS)
    {
        LOG_INFO(Category, L"MsiEnumRelatedProductsW reports not installed (returned ERROR_NO_MORE_ITEMS).");
    }
    else
    {
        LOG_ERROR(Category,
                  L"MsiEnumRelatedProductsW failed with return value %d (%sERROR_INVALID_PARAMETER).",
                  static_cast<int>(result), NotUnless(result == ERROR_INVALID_PARAMETER));
    }
    // The %s supplies the spaces: " " gives "Product is installed." and " not " gives "Product is
    // not installed."
    LOG_INFO(Category, L"Product is%sinstalled.", installed ? L" " : L" not ");
    return installed;
}

bool RunCommandIfInstalled(SetupEngine& engine, ScriptLine& line)
{
    return RunInstalledConditional(engine, line, Expect::Installed, "RunCommandIfInstalled");
}

bool RunCommandIfNotInstalled(SetupEngine& engine, ScriptLine& line)
{
    return RunInstalledConditional(engine, line, Expect::NotInstalled, "RunCommandIfNotInstalled");
}
