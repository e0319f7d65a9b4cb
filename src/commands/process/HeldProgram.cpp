#include "commands/process/HeldProgram.h"

#include "logging/Log.h"
#include "platform/ReadOnlyFile.h"
#include "reporting/Errors.h"

#include <windows.h>

namespace
{
constexpr wchar_t kLongPathPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";

void LogFailure(const wchar_t* category, const wchar_t* what, const std::wstring& path)
{
    const DWORD error = ::GetLastError();
    LOG_ERROR(category, L"Failed to %s the program file '%s'. Error code 0x%X, '%s'.", what, path.c_str(),
              error, FormatSystemMessage(error, nullptr, 0).c_str());
}

std::optional<std::wstring> FinalPath(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < path.size())
        {
            path.resize(length);
            return WithoutLongPathPrefix(path);
        }
        path.resize(length); // the size needed, terminator included
    }
}
} // namespace

std::wstring WithoutLongPathPrefix(const std::wstring& path)
{
    if (path.starts_with(kLongUncPrefix))
        return L"\\\\" + path.substr(std::size(kLongUncPrefix) - 1);
    const size_t prefix = std::size(kLongPathPrefix) - 1;
    const bool drivePath = path.size() > prefix + 2 && path[prefix + 1] == L':' && path[prefix + 2] == L'\\';
    if (path.starts_with(kLongPathPrefix) && drivePath)
        return path.substr(prefix);
    return path;
}

std::optional<HeldProgram> HoldProgramFile(const std::wstring& programFile, const wchar_t* category)
{
    HeldProgram held;
    held.file = OpenReadOnlyShared(programFile);
    if (!held.file)
    {
        LogFailure(category, L"open", programFile);
        return std::nullopt;
    }
    std::optional<std::wstring> path = FinalPath(held.file.Get());
    if (!path)
    {
        LogFailure(category, L"read the path of", programFile);
        return std::nullopt;
    }
    held.path = std::move(*path);
    return held;
}
