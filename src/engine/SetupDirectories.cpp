#include "engine/SetupDirectories.h"

#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/CheckedFolder.h"
#include "platform/FileExistence.h"
#include "reporting/Errors.h"
#include "resource.h"
#include "ui/Messages.h"

#include <shlobj.h>

namespace
{
// Creates the folder `name` in `parent` only when the parent is no link and is reached through none: an
// elevated copy creates no folder where a link planted by the user would send it. True when it was
// created.
bool CreateFolderIn(const std::wstring& parent, const std::wstring& name)
{
    const CheckedFolder checked(parent);
    return checked.Error() == 0 && ::CreateDirectoryW(checked.PathOf(name).c_str(), nullptr) != FALSE;
}

// The generation before Pavex5 kept its files here; an upgrade goes on using them.
constexpr wchar_t previousGenerationFolder[] = L"\\Pavex4";
constexpr wchar_t upgradingProductFolder[] = L"Pavex5";
} // namespace

void SetSetupDirectory(SetupEngine& engine)
{
    std::wstring base;
    GetSpecialFolder(CSIDL_LOCAL_APPDATA, base);
    SetSetupDirectory(engine, base, GetResourcesString(IDS_SETUP_DIRECTORY, L"Setup Directory"));
}

void SetSetupDirectory(SetupEngine& engine, const std::wstring& baseFolder,
                       const std::wstring& productFolderName)
{
    // The temporary folder, the fallback base, comes with a final backslash.
    std::wstring base = baseFolder;
    if (base.ends_with(L'\\'))
        base.pop_back();

    std::wstring directory = base + previousGenerationFolder;
    if (IsExistingFolder(directory) && productFolderName == upgradingProductFolder)
    {
        LOG_INFO("SetSetupDirectory", L"Folder '%s' found, upgrading an existing Pavex 4 install in place.",
                 directory.c_str());
    }
    else
    {
        directory = base + L"\\" + productFolderName;
    }

    if (!IsExistingFolder(directory))
        CreateFolderIn(base, directory.substr(base.size() + 1));
    if (!IsExistingFolder(directory + L"\\Install"))
        CreateFolderIn(directory, L"Install");
    directory += L"\\Install\\";
    engine.folders.setup = directory;
    LOG_INFO("SetSetupDirectory", L"PavexSetup.exe install folder set to '%s'.",
             engine.folders.setup.c_str());
}

void SetMsiDirectory(SetupEngine& engine)
{
    engine.folders.installers = engine.folders.setup + L"Installers\\";
    if (!IsExistingFolder(engine.folders.installers) && !CreateFolderIn(engine.folders.setup, L"Installers"))
        LOG_ERROR("SetMsiDirectory", L"Failed to create Installers directory '%s'.",
                  engine.folders.installers.c_str());
}

std::wstring GetTargetFilePath(const SetupEngine& engine, const std::wstring& path)
{
    const std::wstring::size_type separator = path.find_last_of(L"\\/");
    const std::wstring target =
        engine.folders.setup + (separator == std::wstring::npos ? path : path.substr(separator + 1));
    LOG_INFO("GetTargetFilePath", L"PavexSetup target file path set to '%s'", target.c_str());
    return target;
}
