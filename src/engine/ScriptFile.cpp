#include "engine/ScriptFile.h"

#include "engine/AtomicFile.h"
#include "engine/Keywords.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace
{
constexpr wchar_t ByteOrderMark = 0xFEFF;

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

struct FileIdentity
{
    DWORD volumeSerial;
    DWORD indexHigh;
    DWORD indexLow;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOfPath(const std::wstring& path)
{
    const UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return std::nullopt;
    return IdentityOf(file.Get());
}

std::wstring FullPath(const std::wstring& path)
{
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return path;
    full.resize(length);
    return full;
}

// Same file by identity when the output exists, else (or in addition) by full path, ignoring case.
bool IsSameFile(const std::optional<FileIdentity>& sourceIdentity, const std::wstring& sourcePath,
                const std::wstring& outputPath)
{
    if (sourceIdentity)
    {
        const std::optional<FileIdentity> outputIdentity = IdentityOfPath(outputPath);
        if (outputIdentity && *outputIdentity == *sourceIdentity)
            return true;
    }
    const std::wstring a = FullPath(sourcePath);
    const std::wstring b = FullPath(outputPath);
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring ReadWholeFile(HANDLE file, LONGLONG size)
{
    // Room for every code unit plus an odd trailing byte, which is then dropped.
    std::wstring text(static_cast<size_t>((size + 1) / 2), L'\0');
    auto* bytes = reinterpret_cast<unsigned char*>(text.data());
    LONGLONG total = 0;
    while (total < size)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<LONGLONG>(size - total, 64LL * 1024 * 1024));
        DWORD read = 0;
        const bool ok = ::ReadFile(file, bytes + total, chunk, &read, nullptr) != FALSE;
        CHECK_LAST_ERROR(ok && read > 0);
        total += read;
    }
    text.resize(static_cast<size_t>(size / 2));
    return text;
}
} // namespace

void SplitScriptText(std::wstring_view text, std::vector<std::wstring>& lines)
{
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && IsLineBreak(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsLineBreak(text[i]))
            ++i;
        if (i > start)
            lines.emplace_back(text.substr(start, i - start));
    }
}

bool LoadScriptFile(SetupEngine& engine, const std::wstring& sourcePath, const std::wstring& outputPath)
{
    std::wstring text = engine.rootUri.empty() ? std::wstring() : std::wstring(Commands::Self) + L"\r\n";

    std::optional<FileIdentity> sourceIdentity;
    {
        const UniqueFileHandle source(::CreateFileW(sourcePath.c_str(), GENERIC_READ, 0, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!source)
        {
            LOG_ERROR(L"LoadScriptFile", L"File not found, aborting.");
            return false;
        }
        LARGE_INTEGER size{};
        CHECK_LAST_ERROR(::GetFileSizeEx(source.Get(), &size) != FALSE);
        LOG_DEBUG(L"LoadScriptFile", L"File size is %d.", static_cast<int>(size.QuadPart));

        const std::wstring content = ReadWholeFile(source.Get(), size.QuadPart);
        const std::wstring_view body = !content.empty() && content.front() == ByteOrderMark
                                           ? std::wstring_view(content).substr(1)
                                           : content;
        text.append(body);
        sourceIdentity = IdentityOf(source.Get());
    }

    SplitScriptText(text, engine.scriptLines);

    // Restarted on its own journal, the script is both source and output: keep it until it is saved.
    if (!IsSameFile(sourceIdentity, sourcePath, outputPath))
        ::DeleteFileW(outputPath.c_str());
    return true;
}

void SaveCommands(const SetupEngine& engine, const std::wstring& path)
{
    LOG_INFO(L"SaveCommands", L"Writing command file back to '%s'.", path.c_str());

    size_t units = 1;
    for (const std::wstring& line : engine.scriptLines)
        units += line.size() + 2;
    std::wstring content;
    content.reserve(units);
    content += ByteOrderMark;
    for (const std::wstring& line : engine.scriptLines)
    {
        content += line;
        content += L"\r\n";
    }
    ReplaceFileAtomically(path, content.data(), content.size() * sizeof(wchar_t));
}
