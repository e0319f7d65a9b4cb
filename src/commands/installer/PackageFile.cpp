/*
 * Resolves the script's package path and copies the package into the installers directory before
 * it is installed. The copy goes through the checked-folder routine. When the copy fails, the
 * install falls back to the source path, so it can still proceed from where the file already is.
 */
#include "commands/installer/PackageFile.h"

#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/CheckedCopy.h"
#include "platform/CheckedFolder.h"
#include "platform/FileIdentity.h"
#include "reporting/Errors.h"

#include <windows.h>

namespace
{
constexpr char Category[] = "RunCommandInstall";
} // namespace

std::optional<std::wstring> RenderPackagePath(const SetupEngine& engine, const std::wstring& package,
                                              std::wstring& rendered)
{
    rendered = package;
    bool unknownFolder = false;
    // A false return means the text named no special folder, so it is taken as relative to the
    // working directory.
    if (!MakeSpecialFolderPath(engine, rendered, unknownFolder))
        rendered = engine.folders.working + rendered;
    // This is checked after rendering, so the caller can still log the rendered text of a path
    // that has an unknown folder.
    if (unknownFolder)
        return std::nullopt;
    return rendered;
}

std::wstring InstallersCopyPath(const SetupEngine& engine, const std::wstring& source)
{
    return engine.folders.installers + NameOfPath(source);
}

std::wstring CopyIntoInstallers(const SetupEngine& engine, const std::wstring& source)
{
    const std::wstring destination = InstallersCopyPath(engine, source);
    // Without this check, a package already in the installers directory would be copied onto
    // itself.
    if (IsSameFile(source, destination))
        return destination;

    LOG_INFO(Category, L"Copying source installer file from '%s' to '%s'.", source.c_str(),
             destination.c_str());
    // An elevated copy writes the package as administrator: a link planted in the folder, at the
    // package's name or in place of the folder must not send the bytes anywhere else.
    const DWORD error = CopyIntoCheckedFolder(source, engine.folders.installers, NameOfPath(source));
    if (error == 0)
        return destination;
    LOG_ERROR(Category, L"Copy failed, installing from '%s'. Error code 0x%X, '%s'.", source.c_str(), error,
              FormatSystemMessage(error, nullptr, 0).c_str());
    // A failed copy does not stop the install; the source path is used instead.
    return source;
}
