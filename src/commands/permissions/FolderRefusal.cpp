#include "commands/permissions/FolderRefusal.h"

#include "platform/FinalPath.h"
#include "platform/UniqueHandle.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace
{
// In one form, without final backslashes: \\?\C:\Windows\ and C:\Windows compare equal.
std::wstring Normalised(const std::wstring& path)
{
    std::wstring normalised = WithoutDevicePrefix(path);
    while (!normalised.empty() && normalised.back() == L'\\')
        normalised.pop_back();
    return normalised;
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty())
        return false;
    if (SameText(path, folder))
        return true;
    return path.size() > folder.size() && path[folder.size()] == L'\\' &&
           SameText(path.substr(0, folder.size()), folder);
}

void AddFolder(std::vector<std::wstring>& folders, const std::wstring& folder)
{
    if (folder.empty())
        return;
    folders.push_back(folder);
    const UniqueFileHandle handle(::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return;
    if (const std::optional<std::wstring> finalPath = FinalPathOf(handle.Get()))
        folders.push_back(*finalPath);
}

// The folder that holds the users' profiles (FOLDERID_UserProfiles, from its documentation): the
// toolchain's own definition would bring its whole table of GUIDs into the program.
constexpr KNOWNFOLDERID kFolderIdUserProfiles = {
    0x0762D272, 0xC50A, 0x4BB0, {0xA3, 0x82, 0x69, 0x7D, 0xCD, 0x72, 0x9B, 0x80}};

std::wstring FolderOf(int csidl)
{
    wchar_t folder[MAX_PATH] = {};
    return SUCCEEDED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) ? folder : L"";
}

std::wstring FolderOf(REFKNOWNFOLDERID id)
{
    wchar_t* folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &folder)))
        path = folder;
    ::CoTaskMemFree(folder);
    return path;
}
} // namespace

std::wstring RefusalReason(const std::wstring& finalPath, const KnownFolders& known)
{
    const std::wstring path = Normalised(finalPath);
    if (path.empty())
        return L"its final path is unknown";
    // What is left in device form has no drive letter: a volume without one, or a device.
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\"))
        return L"it lies on no drive";
    if (path.size() < RootLength(path + L'\\'))
        return L"it is the root of a drive";
    for (const std::wstring& tree : known.refusedTrees)
    {
        if (IsAtOrBelow(path, Normalised(tree)))
            return L"it is the Windows folder or lies in it";
    }
    for (const std::wstring& refused : known.refusedOnly)
    {
        const std::wstring folder = Normalised(refused);
        if (!folder.empty() && SameText(path, folder))
            return L"it is a Program Files, ProgramData or Users folder";
    }
    return std::wstring();
}

KnownFolders SystemKnownFolders()
{
    KnownFolders known;
    AddFolder(known.refusedTrees, FolderOf(CSIDL_WINDOWS));
    AddFolder(known.refusedOnly, FolderOf(CSIDL_PROGRAM_FILES));
    AddFolder(known.refusedOnly, FolderOf(CSIDL_PROGRAM_FILESX86));
    AddFolder(known.refusedOnly, FolderOf(CSIDL_COMMON_APPDATA));
    AddFolder(known.refusedOnly, FolderOf(kFolderIdUserProfiles));
    // The native Program Files folder, which a 32-bit process on 64-bit Windows is not told about. The
    // variable can only add a folder to refuse, never take one away.
    wchar_t native[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        AddFolder(known.refusedOnly, std::wstring(native, length));
    return known;
}
