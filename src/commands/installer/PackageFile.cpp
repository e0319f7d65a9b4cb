#include "commands/installer/PackageFile.h"

#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/FileIdentity.h"
#include "reporting/Errors.h"

#include <windows.h>

namespace
{
constexpr wchar_t Category[] = L"RunCommandInstall";

std::wstring FileName(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

} // namespace

std::optional<std::wstring> RenderPackagePath(const SetupEngine& engine, const std::wstring& package,
                                              std::wstring& rendered)
{
    rendered = package;
    bool unknownFolder = false;
    if (!MakeSpecialFolderPath(engine, rendered, unknownFolder))
        rendered = engine.workingFolder + rendered;
    if (unknownFolder)
        return std::nullopt;
    return rendered;
}

std::wstring InstallersCopyPath(const SetupEngine& engine, const std::wstring& source)
{
    return engine.msiDirectory + FileName(source);
}

std::wstring CopyIntoInstallers(const SetupEngine& engine, const std::wstring& source)
{
    const std::wstring destination = InstallersCopyPath(engine, source);
    if (IsSameFile(source, destination))
        return destination;

    LOG_INFO(Category, L"Copying source installer file from '%s' to '%s'.", source.c_str(),
             destination.c_str());
    if (::CopyFileW(source.c_str(), destination.c_str(), FALSE))
        return destination;
    const DWORD error = ::GetLastError();
    LOG_ERROR(Category, L"Copy failed, installing from '%s'. Error code 0x%X, '%s'.", source.c_str(), error,
              FormatSystemMessage(error, nullptr, 0).c_str());
    return source;
}
