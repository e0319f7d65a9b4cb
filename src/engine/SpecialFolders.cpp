/*
 * Expands the special-folder variables a script path may start with into real folders.
 * GetSpecialFolder asks the shell through SHGetFolderPathW, which is found in Shell32 at run time,
 * and falls back to the temporary folder. RenderPath puts a replacement in place of the leading
 * variable. MakeSpecialFolderPath tries these sources in order, and the first one that renders
 * wins: an exact key of the engine's special-folder table, the engine's own strings, three shell
 * folders, then the working folder.
 */
#include "engine/SpecialFolders.h"

#include "engine/Keywords.h"
#include "logging/Log.h"
#include "platform/SystemLibrary.h"

#include <shlobj.h>

namespace
{
using GetFolderPathFunction = decltype(&::SHGetFolderPathW);

// Loaded at run time; once found, the function stays available even if a later load would fail.
GetFolderPathFunction FolderPathFunction()
{
    // Static, so the module stays loaded for the life of the process and the function pointer
    // taken from it stays valid.
    static UniqueModule shell;
    static GetFolderPathFunction function = nullptr;
    if (function == nullptr)
    {
        // While the function is still null, each call tries the load again.
        UniqueModule loaded = LoadSystemLibrary(L"Shell32.dll");
        if (loaded)
        {
            function = GetProcedure<GetFolderPathFunction>(loaded.Get(), "SHGetFolderPathW");
            shell = std::move(loaded);
        }
    }
    return function;
}

struct EngineVariable
{
    const wchar_t* name;
    const std::wstring* value;
};

struct FolderVariable
{
    const wchar_t* name;
    int csidl;
};
} // namespace

bool GetSpecialFolder(int csidl, std::wstring& folder)
{
    wchar_t buffer[MAX_PATH] = {};
    if (const GetFolderPathFunction function = FolderPathFunction())
    {
        const HRESULT result = function(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer);
        if (result == S_OK)
        {
            folder = buffer;
            return true;
        }
        LOG_ERROR(
            "GetSpecialFolder",
            L"SHGetFolderPath returned 0x%08X. Did user RunAs... on XP with \"Protect my computer and data "
            L"from unauthorized program activity\" checked?",
            result);
    }
    LOG_ERROR("GetSpecialFolder", L"Special folder number %d could not be determined, using ::GetTempPath.",
              csidl);
    const DWORD length = ::GetTempPathW(MAX_PATH, buffer);
    // GetTempPathW returns the length without the terminator. It returns a larger needed size when
    // MAX_PATH is too small, or 0 on failure, and both of those leave the folder empty.
    folder.assign(buffer, length <= MAX_PATH ? length : 0);
    return false;
}

bool RenderPath(std::wstring& path, const std::wstring& variable, const std::wstring& replacement)
{
    // The variable must end in '%', as "%System%" does, and must be a prefix of the path.
    if (variable.empty() || variable.back() != L'%' || !path.starts_with(variable))
        return false;
    if (replacement.empty())
    {
        LOG_ERROR(
            "RenderPath",
            L"The directory path associated with the special folder '%s' has not been initialized.(Before "
            L"using %%InstallDirectory%% in a script, read-registry-install-directory must be called.)",
            variable.c_str());
        return false;
    }
    // A path that is only the variable becomes the replacement as it is, with no backslash added.
    if (path.size() == variable.size())
    {
        path = replacement;
        return true;
    }
    // Example: path "%System%\a.dll", variable "%System%" (8 characters), replacement
    // "C:\Windows\System32". Here path[8] is a backslash, so restStart becomes 9 and the result is
    // "C:\Windows\System32\a.dll"; "%System%a.dll" gives the same.
    std::wstring::size_type restStart = variable.size();
    if (path[restStart] == L'\\')
        ++restStart;
    std::wstring rendered = replacement;
    // back() is safe because an empty replacement returned above. A replacement that already ends
    // in a backslash, such as the working folder, gets no second one.
    if (rendered.back() != L'\\')
        rendered += L'\\';
    rendered.append(path, restStart);
    path = std::move(rendered);
    return true;
}

bool RenderSpecialFolderPath(std::wstring& path, const std::wstring& variable, int csidl)
{
    // Asking the shell only for the variable the path starts with keeps its failures out of the log.
    if (!path.starts_with(variable))
        return false;
    std::wstring folder;
    // The result is not checked: on failure the temporary folder becomes the replacement.
    GetSpecialFolder(csidl, folder);
    return RenderPath(path, variable, folder);
}

bool MakeSpecialFolderPath(const SetupEngine& engine, std::wstring& path, bool& error)
{
    error = false;
    if (!path.starts_with(L'%'))
        return false;

    // find matches the whole path, so a table entry applies only when the path is exactly the
    // variable, and RenderPath then replaces all of it.
    const auto entry = engine.variables.specialFolders.find(path);
    // An entry with an empty value is logged by RenderPath, and the search goes on to the built-in
    // variables.
    if (entry != engine.variables.specialFolders.end() && RenderPath(path, entry->first, entry->second))
        return true;

    // Pointers into the engine, so each lookup sees the current values; one that is still empty is
    // logged and skipped.
    const EngineVariable engineVariables[] = {
        {Variables::InstallDirectory, &engine.variables.installDirectory},
        {Variables::InstalledVersion, &engine.variables.installedVersion},
        {Variables::MsiDirectory, &engine.folders.installers},
    };
    for (const EngineVariable& variable : engineVariables)
    {
        if (RenderPath(path, variable.name, *variable.value))
            return true;
    }

    static constexpr FolderVariable folderVariables[] = {
        {Variables::LocalAppDataFolder, CSIDL_LOCAL_APPDATA},
        {Variables::ProgramFiles, CSIDL_PROGRAM_FILES},
        {Variables::System, CSIDL_SYSTEM},
    };
    for (const FolderVariable& variable : folderVariables)
    {
        if (RenderSpecialFolderPath(path, variable.name, variable.csidl))
            return true;
    }

    if (RenderPath(path, Variables::WorkingDirectory, engine.folders.working))
        return true;

    LOG_ERROR("MakeSpecialFolderPath", L"Unrecognized special folder in program parameter '%s'.",
              path.c_str());
    // Only a path starting with '%' that nothing matched sets the flag; a path without '%' returns
    // false with the flag clear.
    error = true;
    return false;
}
