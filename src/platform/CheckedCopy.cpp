/*
 * Copies a file into a CheckedFolder. The source is opened read-only and held, and the folder is
 * opened and checked. ReplaceWithNewFile then creates `<name>.copying`, fills it through
 * CopyContents in 1 MiB chunks and renames it over `<name>`.
 */
#include "platform/CheckedCopy.h"

#include "platform/CheckedFolder.h"
#include "platform/ReadOnlyFile.h"

#include <vector>

namespace
{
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
        // A short write without an error still fails the copy, so ReplaceWithNewFile removes the
        // temporary rather than renaming a truncated file.
        if (written != read)
            return ERROR_WRITE_FAULT;
    }
}
} // namespace

DWORD CopyIntoCheckedFolder(const std::wstring& source, const std::wstring& folder, const std::wstring& name)
{
    const UniqueFileHandle held = OpenReadOnlyShared(source);
    if (!held)
        return ::GetLastError();
    const CheckedFolder checked(folder);
    if (checked.Error() != 0)
        return checked.Error();
    return checked.ReplaceWithNewFile(name, name + kCopyingSuffix,
                                      [&](HANDLE copy) { return CopyContents(held.Get(), copy); });
}
