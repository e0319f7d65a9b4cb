/*
 * Reads the per-executable settings under the process registry key. Severity and trace switches
 * that are missing are written back with their defaults, so the key ends up showing the settings
 * in effect. Columns come from numbered string values under the Columns subkey. The log file
 * location is chosen in order: an explicit LogFilePath, then beside the executable, then a
 * subfolder of the temporary or local application data folder.
 */
#include "logging/LogConfiguration.h"

#include "logging/Log.h"
#include "logging/LogRegistry.h"
#include "logging/Utf.h"

#include <shlobj.h>

#include <array>

namespace
{
constexpr DWORD LogFilePathBytes = 520;

struct SeveritySwitch
{
    const wchar_t* name;
    std::uint32_t bit;
};

// ReadLogSwitches walks this table; each registry value name is paired with the bit it sets or
// clears.
constexpr std::array<SeveritySwitch, 4> SeveritySwitches = {{
    {L"SeverityError", SeverityError},
    {L"SeverityWarning", SeverityWarning},
    {L"SeverityInfo", SeverityInfo},
    {L"SeverityDebug", SeverityDebug},
}};

// A present value means on when non-zero. A missing value is written with the default (silently
// ignored if the key is read-only), and the default is returned.
bool ReadOrWriteBackSwitch(HKEY key, const wchar_t* name, bool defaultValue)
{
    const std::optional<DWORD> value = ReadRegistryDword(key, name);
    if (value)
        return *value != 0;
    WriteLogSwitch(key, name, defaultValue);
    return defaultValue;
}

// Drops the last four characters, relying on ReadLogIdentity's check that the path has a dot four
// from its end; for example, "Tool.exe" becomes "Tool.log".
std::wstring ReplaceExtensionWithLog(std::wstring_view fileName)
{
    return std::wstring(fileName.substr(0, fileName.size() - 4)) + L".log";
}

std::wstring WithoutTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

std::wstring TempFolder()
{
    std::array<wchar_t, MAX_PATH + 1> buffer{};
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    // GetTempPathW returns a length without the terminator, or the size it needed when the buffer
    // was too small; a length that does not fit is treated as failure and yields an empty folder.
    return WithoutTrailingBackslash(std::wstring(buffer.data(), length < buffer.size() ? length : 0));
}

std::wstring LocalAppDataOrTempFolder()
{
    std::array<wchar_t, MAX_PATH> buffer{};
    if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer.data()) != S_OK)
        return TempFolder();
    return WithoutTrailingBackslash(buffer.data());
}

std::optional<LogFileLocation> ConfiguredLogFile(HKEY processKey)
{
    // The limit of 520 bytes is 260 wide characters, so a longer value counts as absent.
    const std::optional<std::wstring> configured =
        ReadLogString(processKey, L"LogFilePath", LogFilePathBytes);
    if (!configured || configured->empty())
        return std::nullopt;
    std::array<wchar_t, MAX_PATH> fullPath{};
    // GetFullPathNameW resolves a relative value against the current directory. A length of 0
    // means failure, and a length of MAX_PATH or more means the result did not fit.
    const DWORD length = GetFullPathNameW(configured->c_str(), MAX_PATH, fullPath.data(), nullptr);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    LogFileLocation location;
    location.path = LowerCaseAscii(std::wstring_view(fullPath.data(), length));
    location.name = FileNamePart(location.path);
    return location;
}
} // namespace

LogSwitches ReadLogSwitches(HKEY processKey)
{
    LogSwitches switches;
    // The defaults are Error, Warning and Info, with Debug off. A null key returns these without
    // touching the registry.
    switches.severities = SeverityError | SeverityWarning | SeverityInfo;
    if (processKey == nullptr)
        return switches;
    for (const SeveritySwitch& severity : SeveritySwitches)
    {
        // The current bit is the default written back. For example, a missing SeverityDebug is
        // written as 0, while SeverityInfo=0 clears the Info bit.
        if (ReadOrWriteBackSwitch(processKey, severity.name, (switches.severities & severity.bit) != 0))
            switches.severities |= severity.bit;
        else
            switches.severities &= ~severity.bit;
    }
    // TraceDebug changes no output, but a missing value is still written back with its default.
    ReadOrWriteBackSwitch(processKey, L"TraceDebug", true);
    switches.traceRelease = ReadOrWriteBackSwitch(processKey, L"TraceRelease", false);
    return switches;
}

std::vector<LogColumn> ReadLogColumns(HKEY processKey)
{
    const UniqueRegKey columnsKey = OpenLogKey(processKey, L"Columns", KEY_READ);
    if (!columnsKey)
        return DefaultLogColumns();
    std::vector<LogColumn> columns;
    // Values "1", "2" and so on are read in order. The first one that is missing, not a string or
    // an unknown name ends the list, so later values are ignored; if "1" fails, the list is empty.
    // Duplicates are kept.
    for (std::size_t n = 1; n <= LogColumnCount; ++n)
    {
        const std::optional<std::wstring> name =
            ReadLogString(columnsKey.Get(), DecimalText(static_cast<long long>(n)).c_str(), 2 * MAX_PATH);
        const std::optional<LogColumn> column = name ? FindLogColumn(*name) : std::nullopt;
        if (!column)
            break;
        columns.push_back(*column);
    }
    return columns;
}

LogFileLocation ResolveLogFileLocation(HKEY processKey, const LogIdentity& identity, bool useTempFolder,
                                       const wchar_t* logSubfolder, bool createFolder)
{
    if (std::optional<LogFileLocation> configured = ConfiguredLogFile(processKey))
        return *configured;

    LogFileLocation location;
    // The name keeps the executable's case, while the LogFileNearExe path is built from the
    // lower-cased process path.
    location.name = ReplaceExtensionWithLog(identity.processName);
    if (ReadLogSwitch(processKey, L"LogFileNearExe", false))
    {
        location.path = ReplaceExtensionWithLog(identity.processPath);
        return location;
    }
    const std::wstring baseFolder = useTempFolder ? TempFolder() : LocalAppDataOrTempFolder();
    // The base folder has no trailing backslash and the subfolder starts and ends with one, so
    // joining them with the name gives a well-formed path.
    const std::wstring folder = baseFolder + (logSubfolder != nullptr ? logSubfolder : DefaultLogSubfolder);
    if (createFolder)
        CreateDirectoryW(folder.c_str(), nullptr);
    location.path = folder + location.name;
    return location;
}
