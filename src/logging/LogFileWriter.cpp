/*
 * Appends text to the log file as UTF-8. It opens the file with retries, moves to its end,
 * converts the whole text and writes it in one WriteFile call. The handle is closed when the file
 * object leaves scope, on every return.
 */
#include "logging/LogFileWriter.h"

#include "logging/Utf.h"
#include "platform/UniqueHandle.h"

namespace
{
constexpr int OpenAttempts = 10;
constexpr DWORD RetryDelayMs = 100;

// Another process may hold the file open without sharing it for a moment: an editor, a virus scanner.
UniqueFileHandle OpenLogFile(const std::wstring& path, DWORD disposition)
{
    // A sleep follows every failed attempt, including the last, so a file that never opens costs
    // ten sleeps, about one second.
    for (int attempt = 0; attempt < OpenAttempts; ++attempt)
    {
        UniqueFileHandle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, 0, nullptr));
        if (file)
            return file;
        Sleep(RetryDelayMs);
    }
    return {};
}
} // namespace

bool WriteLogFile(const std::wstring& path, std::wstring_view text, DWORD disposition)
{
    const UniqueFileHandle file = OpenLogFile(path, disposition);
    if (!file)
        return false;
    // Seeking to the end also holds for CREATE_ALWAYS, where the end is offset 0 of the emptied
    // file.
    if (!SetFilePointerEx(file.Get(), LARGE_INTEGER{}, nullptr, FILE_END))
        return false;
    const std::string bytes = Utf16ToUtf8(text);
    DWORD written = 0;
    // A partial write counts as failure.
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}
