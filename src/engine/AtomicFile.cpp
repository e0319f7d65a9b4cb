#include "engine/AtomicFile.h"

#include "logging/Log.h"
#include "platform/CheckedFolder.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr wchar_t Category[] = L"ReplaceFileAtomically";
constexpr wchar_t TemporarySuffix[] = L".saving";

// Removes the temporary file through its own handle unless it was renamed into place: the handle is the
// file this process created, whatever happens to names in the folder meanwhile.
class TemporaryFileRemoval
{
  public:
    explicit TemporaryFileRemoval(HANDLE file) : m_file(file) {}
    TemporaryFileRemoval(const TemporaryFileRemoval&) = delete;
    TemporaryFileRemoval& operator=(const TemporaryFileRemoval&) = delete;
    ~TemporaryFileRemoval()
    {
        if (m_committed)
            return;
        FILE_DISPOSITION_INFO disposition{TRUE};
        ::SetFileInformationByHandle(m_file, FileDispositionInfo, &disposition, sizeof(disposition));
    }
    void Commit() { m_committed = true; }

  private:
    HANDLE m_file;
    bool m_committed = false;
};

void RaiseOnError(DWORD error, const std::wstring& path)
{
    if (error == 0)
        return;
    if (error == ERROR_CANT_RESOLVE_FILENAME || error == ERROR_TOO_MANY_LINKS)
        LOG_ERROR(Category,
                  L"Not writing '%s': its folder, a folder on its path or a file by its name is a link.",
                  path.c_str());
    ThrowError(HRESULT_FROM_WIN32(error), __FILE_NAME__, __LINE__);
}

void WriteAll(HANDLE file, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 64u * 1024u * 1024u));
        DWORD written = 0;
        CHECK_LAST_ERROR(::WriteFile(file, bytes, chunk, &written, nullptr) && written == chunk);
        bytes += written;
        size -= written;
    }
}

// Renames the open file itself, so that the name it gets is the one replaced, and nothing a name pointed to.
bool RenameOverPath(HANDLE file, const std::wstring& target)
{
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr; // Wine takes no root folder here: the full path is used
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, target.c_str(), nameBytes);
    return ::SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) !=
           FALSE;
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
    const std::wstring temporaryName = name + TemporarySuffix;
    // A temporary file left by a crash is removed; a link by that name is refused, never removed.
    RaiseOnError(folder.RemoveFile(temporaryName), path);

    // CREATE_NEW fails on anything by that name, a link planted since the removal included.
    const UniqueFileHandle file(::CreateFileW(folder.PathOf(temporaryName).c_str(), GENERIC_WRITE | DELETE, 0,
                                              nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    CHECK_LAST_ERROR(static_cast<bool>(file));
    TemporaryFileRemoval removal(file.Get()); // declared after the handle: runs while it is still open
    RaiseOnError(folder.Verify(file.Get(), temporaryName), path);
    WriteAll(file.Get(), data, size);
    CHECK_LAST_ERROR(::FlushFileBuffers(file.Get()) != FALSE);
    CHECK_LAST_ERROR(RenameOverPath(file.Get(), folder.PathOf(name)));
    removal.Commit();
}
