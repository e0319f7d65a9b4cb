/*
 * Fills the engine's folder fields at the start of a run. The program's folder and file name come
 * from its full path, along with the folder for installer logs. Neither step stops the run on
 * failure.
 */
#include "app/StartupFolders.h"

#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "logging/Logging.h"
#include "platform/PathNames.h"

#include <windows.h>

#include <shlobj.h>

namespace
{
constexpr char Category[] = "Run";
}

void SetWorkingFolderAndModuleName(SetupEngine& engine)
{
    const std::wstring programPath = ProgramPath();
    if (programPath.empty())
    {
        LOG_ERROR(Category, L"GetModuleFileName failed. Return value is 0x%X.", GetLastError());
        engine.folders.working.clear();
        engine.folders.programName.clear();
        return;
    }
    const std::wstring fullPath = FullPathName(programPath);
    // The split keeps the backslash with the folder: "C:\dl\setup.exe" gives working "C:\dl\" and
    // name "setup.exe". A path ending in a backslash has no name and is rejected.
    const std::wstring::size_type separator = fullPath.rfind(L'\\');
    if (separator == std::wstring::npos || separator + 1 == fullPath.size())
    {
        LOG_ERROR(Category, L"GetModuleFileName failed. Return value is 0x%X.", GetLastError());
        return;
    }
    engine.folders.programName = fullPath.substr(separator + 1);
    engine.folders.working = fullPath.substr(0, separator + 1);
    LOG_INFO(Category, L"Working folder is '%s', module name is '%s'.", engine.folders.working.c_str(),
             engine.folders.programName.c_str());
}

void SetLoggingPath(SetupEngine& engine)
{
    if (EnabledSeverities != 0)
    {
        const std::wstring& path = LogFilePath();
        // Cuts the log file name's length off the end of the log file path, leaving its folder.
        engine.folders.logging = path.substr(0, path.size() - LogFileName().size());
        LOG_INFO(Category, L"Logging is enabled, logging folder file path set to '%s'",
                 engine.folders.logging.c_str());
        return;
    }
    // With logging off, installer logs still get a fixed folder under local app data.
    wchar_t localAppData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData);
    engine.folders.logging = std::wstring(localAppData) + L"\\Quorvance\\Logs\\Pavex\\";
    LOG_INFO(Category, L"Logging is not enabled, logging folder file path set to '%s'",
             engine.folders.logging.c_str());
}
