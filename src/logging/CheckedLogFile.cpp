#include "logging/CheckedLogFile.h"

#include "logging/Utf.h"
#include "platform/FinalPath.h"
#include "platform/UnelevatedAccess.h"
#include "platform/UniqueHandle.h"

#include <optional>

namespace
{
constexpr int OpenAttempts = 10;
constexpr DWORD RetryDelayMs = 100;

// Append access only: even a mistake here cannot overwrite or truncate what is already in the file.
constexpr DWORD AppendAccess = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD CheckAccess = FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;

bool SamePath(const std::wstring& first, const std::wstring& second)
{
    return ::CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                  static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

// A disk file with one name, that is no link itself, was reached through no link, and that the user
// could append to without elevation (else the path could name any file an administrator may write).
bool IsPlainFileAt(HANDLE file, const std::wstring& path, HANDLE unelevatedToken)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return false;
    constexpr DWORD NoPlainFile =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    if ((information.dwFileAttributes & NoPlainFile) != 0 || information.nNumberOfLinks != 1)
        return false;
    const std::optional<std::wstring> finalPath = FinalPathOf(file);
    return finalPath && SamePath(*finalPath, path) &&
           TokenMayAccessFile(unelevatedToken, file, FILE_APPEND_DATA);
}

// Only an existing file is opened; a file another writer holds for a moment is tried again.
UniqueFileHandle OpenCheckedLogFile(const std::wstring& path, HANDLE unelevatedToken)
{
    for (int attempt = 0; attempt < OpenAttempts; ++attempt)
    {
        UniqueFileHandle file = OpenWithoutFollowing(path, AppendAccess);
        if (file)
            return IsPlainFileAt(file.Get(), path, unelevatedToken) ? std::move(file) : UniqueFileHandle{};
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        ::Sleep(RetryDelayMs);
    }
    return {};
}
} // namespace

bool IsCheckedLogFile(const std::wstring& path, HANDLE unelevatedToken)
{
    const UniqueFileHandle file = OpenWithoutFollowing(path, CheckAccess);
    return file && IsPlainFileAt(file.Get(), path, unelevatedToken);
}

bool AppendToCheckedLogFile(const std::wstring& path, std::wstring_view text, HANDLE unelevatedToken)
{
    const UniqueFileHandle file = OpenCheckedLogFile(path, unelevatedToken);
    if (!file)
        return false;
    if (!::SetFilePointerEx(file.Get(), LARGE_INTEGER{}, nullptr, FILE_END))
        return false;
    const std::string bytes = Utf16ToUtf8(text);
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}
