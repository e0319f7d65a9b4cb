/*
 * Implements ReplaceFileAtomically on top of CheckedFolder. The folder is opened and checked
 * first. ReplaceWithNewFile then creates the temporary file with the .saving suffix and fills it
 * through WriteAll. Both steps return Windows error codes, which RaiseOnError turns into a thrown
 * error.
 */
#include "engine/AtomicFile.h"

#include "logging/Log.h"
#include "platform/CheckedFolder.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <algorithm>

namespace
{
constexpr char Category[] = "ReplaceFileAtomically";
constexpr wchar_t TemporarySuffix[] = L".saving";

void RaiseOnError(DWORD error, const std::wstring& path)
{
    if (error == 0)
        return;
    // These two codes are the ones that mean a link was met, so they get a log line explaining
    // that before the throw.
    if (error == ERROR_CANT_RESOLVE_FILENAME || error == ERROR_TOO_MANY_LINKS)
        LOG_ERROR(Category,
                  L"Not writing '%s': its folder, a folder on its path or a file by its name is a link.",
                  path.c_str());
    ThrowError(HRESULT_FROM_WIN32(error), __FILE_NAME__, __LINE__);
}

DWORD WriteAll(HANDLE file, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0)
    {
        // Chunks of at most 64 MiB keep each count within a DWORD. For example, 100 MiB is written
        // as 64 MiB and then 36 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 64u * 1024u * 1024u));
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr))
            return ::GetLastError();
        // A short write is reported as a failure rather than retried.
        if (written != chunk)
            return ERROR_WRITE_FAULT;
        bytes += written;
        size -= written;
    }
    return 0;
}
} // namespace

std::wstring AtomicReplaceTempPath(const std::wstring& path)
{
    return path + TemporarySuffix;
}

void ReplaceFileAtomically(const std::wstring& path, const void* data, std::size_t size)
{
    const CheckedFolder folder(FolderOfPath(path));
    RaiseOnError(folder.Error(), path);
    const std::wstring name = NameOfPath(path);
    RaiseOnError(folder.ReplaceWithNewFile(name, name + TemporarySuffix,
                                           [&](HANDLE file) { return WriteAll(file, data, size); }),
                 path);
}
