/*
 * Tells whether two paths name one file or folder by opening each for its attributes and comparing
 * the volume serial number with the 64-bit file index that the handle reports. Opening uses backup
 * semantics, so folders take part too.
 */
#include "platform/FileIdentity.h"

#include "platform/UniqueHandle.h"

std::optional<FileIdentity> IdentityOfFile(HANDLE file)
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
    return IdentityOfFile(file.Get());
}

bool IsSameFile(const std::wstring& first, const std::wstring& second)
{
    const std::optional<FileIdentity> a = IdentityOfPath(first);
    // The `a &&` test keeps two paths that both fail to open from counting as one file, since two
    // empty optionals would compare equal.
    return a && a == IdentityOfPath(second);
}
