#include "commands/installer/PackageFile.h"

#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "platform/CheckedFolder.h"
#include "platform/FileIdentity.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <vector>

namespace
{
constexpr wchar_t Category[] = L"RunCommandInstall";
constexpr wchar_t kCopyingSuffix[] = L".copying";
constexpr DWORD kCopyChunk = 1024 * 1024;

// The rest of `source` appended to `target`, a chunk at a time.
DWORD CopyContents(HANDLE source, HANDLE target)
{
    std::vector<char> buffer(kCopyChunk);
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(source, buffer.data(), kCopyChunk, &read, nullptr))
            return ::GetLastError();
        if (read == 0)
            return 0;
        DWORD written = 0;
        if (!::WriteFile(target, buffer.data(), read, &written, nullptr))
            return ::GetLastError();
        if (written != read)
            return ERROR_WRITE_FAULT;
    }
}

// Copies the package into the installers folder through a checked folder: an elevated copy writes the
// package as administrator, so a link planted in the folder, at the package's name or in place of the
// folder must not send the bytes anywhere else. 0 or the Windows error code.
DWORD CopyPackage(const std::wstring& source, const std::wstring& installersFolder)
{
    const UniqueFileHandle package = OpenReadOnlyShared(source);
    if (!package)
        return ::GetLastError();
    const CheckedFolder folder(installersFolder);
    if (folder.Error() != 0)
        return folder.Error();
    const std::wstring name = NameOfPath(source);
    return folder.ReplaceWithNewFile(name, name + kCopyingSuffix,
                                     [&](HANDLE copy) { return CopyContents(package.Get(), copy); });
}

} // namespace

std::optional<std::wstring> RenderPackagePath(const SetupEngine& engine, const std::wstring& package,
                                              std::wstring& rendered)
{
    rendered = package;
    bool unknownFolder = false;
    if (!MakeSpecialFolderPath(engine, rendered, unknownFolder))
        rendered = engine.folders.working + rendered;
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
    if (IsSameFile(source, destination))
        return destination;

    LOG_INFO(Category, L"Copying source installer file from '%s' to '%s'.", source.c_str(),
             destination.c_str());
    const DWORD error = CopyPackage(source, engine.folders.installers);
    if (error == 0)
        return destination;
    LOG_ERROR(Category, L"Copy failed, installing from '%s'. Error code 0x%X, '%s'.", source.c_str(), error,
              FormatSystemMessage(error, nullptr, 0).c_str());
    return source;
}
