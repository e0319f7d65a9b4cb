#include "platform/CheckedFolder.h"

#include "platform/PathNames.h"

#include <cstring>
#include <vector>

namespace
{
// A drive's root keeps its backslash ("\\?\C:" would name the volume itself).
std::wstring WithoutFinalSeparator(std::wstring path)
{
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/') && path[path.size() - 2] != L':')
        path.pop_back();
    return path;
}

// Short (8.3) components written long, as the final path has them. One call for a path of ordinary
// length: each call walks every folder of the path again.
std::wstring LongPath(const std::wstring& path)
{
    std::wstring longPath(MAX_PATH, L'\0');
    DWORD length = ::GetLongPathNameW(path.c_str(), longPath.data(), MAX_PATH);
    if (length >= MAX_PATH)
    {
        const DWORD needed = length;
        longPath.assign(needed, L'\0');
        length = ::GetLongPathNameW(path.c_str(), longPath.data(), needed);
        if (length >= needed)
            return path;
    }
    if (length == 0)
        return path;
    longPath.resize(length);
    return longPath;
}

// The form GetFinalPathNameByHandleW gives: "\\?\C:\..." or "\\?\UNC\server\share\...".
std::wstring ExtendedPath(const std::wstring& path)
{
    if (path.starts_with(L"\\\\?\\"))
        return path;
    if (path.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

std::wstring FinalPath(HANDLE handle)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;)
    {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return WithoutFinalSeparator(std::wstring(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

bool SamePath(const std::wstring& first, const std::wstring& second)
{
    return !first.empty() &&
           ::CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                  static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

DWORD AttributesOf(HANDLE handle)
{
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof(info)))
        return INVALID_FILE_ATTRIBUTES;
    return info.FileAttributes;
}

// Removes a file this process created through its own handle unless it was renamed into place: the
// handle is that file, whatever happens to names in the folder meanwhile.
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

CheckedFolder::CheckedFolder(const std::wstring& folder)
{
    const std::wstring expected = WithoutFinalSeparator(ExtendedPath(LongPath(FullPathName(folder))));
    // Without delete sharing nobody can rename or delete the folder while it is held; a link is opened
    // as itself, so that it shows as one.
    m_folder.Reset(::CreateFileW(expected.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!m_folder)
    {
        m_error = ::GetLastError();
        return;
    }
    const DWORD attributes = AttributesOf(m_folder.Get());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        m_error = ::GetLastError();
        return;
    }
    m_finalPath = FinalPath(m_folder.Get());
    const bool ordinaryFolder =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (!ordinaryFolder || !SamePath(m_finalPath, expected))
        m_error = ERROR_CANT_RESOLVE_FILENAME;
}

std::wstring CheckedFolder::PathOf(const std::wstring& name) const
{
    return m_finalPath.ends_with(L'\\') ? m_finalPath + name : m_finalPath + L'\\' + name;
}

DWORD CheckedFolder::Verify(HANDLE file, const std::wstring& name) const
{
    const DWORD attributes = AttributesOf(file);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return ERROR_CANT_RESOLVE_FILENAME;
    if (!SamePath(FinalPath(file), PathOf(name)))
        return ERROR_CANT_RESOLVE_FILENAME;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return ::GetLastError();
    return info.nNumberOfLinks == 1 ? 0 : ERROR_TOO_MANY_LINKS;
}

DWORD CheckedFolder::VerifyFile(const std::wstring& name) const
{
    if (m_error != 0)
        return m_error;
    const UniqueFileHandle file(::CreateFileW(
        PathOf(name).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return ::GetLastError();
    return Verify(file.Get(), name);
}

DWORD CheckedFolder::RemoveFile(const std::wstring& name) const
{
    if (m_error != 0)
        return m_error;
    const UniqueFileHandle file(
        ::CreateFileW(PathOf(name).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
    {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    if (const DWORD refusal = Verify(file.Get(), name); refusal != 0)
        return refusal;
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition)))
        return ::GetLastError();
    return 0;
}

DWORD CheckedFolder::ReplaceWithNewFile(const std::wstring& name, const std::wstring& temporaryName,
                                        const std::function<DWORD(HANDLE file)>& fill) const
{
    if (m_error != 0)
        return m_error;
    // A temporary file left by a crash is removed; a link by that name is refused, never removed.
    if (const DWORD error = RemoveFile(temporaryName); error != 0)
        return error;
    // CREATE_NEW fails on anything by that name, a link planted since the removal included.
    const UniqueFileHandle file(::CreateFileW(PathOf(temporaryName).c_str(), GENERIC_WRITE | DELETE, 0,
                                              nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return ::GetLastError();
    TemporaryFileRemoval removal(file.Get()); // declared after the handle: runs while it is still open
    if (const DWORD refusal = Verify(file.Get(), temporaryName); refusal != 0)
        return refusal;
    if (const DWORD error = fill(file.Get()); error != 0)
        return error;
    if (!::FlushFileBuffers(file.Get()) || !RenameOverPath(file.Get(), PathOf(name)))
        return ::GetLastError();
    removal.Commit();
    return 0;
}

std::wstring FolderOfPath(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring(L".\\") : path.substr(0, separator + 1);
}

std::wstring NameOfPath(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}
