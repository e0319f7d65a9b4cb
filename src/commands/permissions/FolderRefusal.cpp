#include "commands/permissions/FolderRefusal.h"

#include "engine/SpecialFolders.h"

#include <shlobj.h>

namespace
{
// Without final backslashes, so that C:\Windows\ and C:\Windows compare equal.
std::wstring Trimmed(std::wstring path)
{
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

bool SamePath(const std::wstring& left, const std::wstring& right)
{
    const std::wstring a = Trimmed(left);
    const std::wstring b = Trimmed(right);
    return !a.empty() && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder)
{
    const std::wstring base = Trimmed(folder);
    if (base.empty())
        return false;
    const std::wstring trimmed = Trimmed(path);
    if (SamePath(trimmed, base))
        return true;
    return trimmed.size() > base.size() && trimmed[base.size()] == L'\\' &&
           SamePath(trimmed.substr(0, base.size()), base);
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
}

std::wstring FolderOf(int csidl)
{
    std::wstring folder;
    return GetSpecialFolder(csidl, folder) ? folder : std::wstring();
}
} // namespace

std::wstring RefusalReason(const FolderFacts& facts)
{
    if (facts.attributes != INVALID_FILE_ATTRIBUTES && (facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return L"it is a link to another place (a reparse point)";
    // A path of a drive alone ("C:") names its root too.
    const std::wstring trimmed = Trimmed(facts.folder);
    if (trimmed.empty() || (trimmed.size() == 2 && trimmed[1] == L':') || SamePath(trimmed, facts.volumeRoot))
        return L"it is the root of a drive";
    for (const std::wstring& tree : facts.refusedTrees)
    {
        if (IsAtOrBelow(trimmed, tree))
            return L"it is a folder of Windows";
    }
    for (const std::wstring& refused : facts.refusedOnly)
    {
        if (SamePath(trimmed, refused))
            return L"it is a Program Files folder";
    }
    return std::wstring();
}

FolderFacts GatherFolderFacts(const std::wstring& folder)
{
    FolderFacts facts;
    facts.folder = FullPath(folder);
    wchar_t root[MAX_PATH + 1] = {};
    if (::GetVolumePathNameW(facts.folder.c_str(), root, MAX_PATH))
        facts.volumeRoot = root;
    facts.attributes = ::GetFileAttributesW(facts.folder.c_str());
    facts.refusedTrees = {FolderOf(CSIDL_WINDOWS), FolderOf(CSIDL_SYSTEM)};
    facts.refusedOnly = {FolderOf(CSIDL_PROGRAM_FILES), FolderOf(CSIDL_PROGRAM_FILESX86)};
    // The native Program Files folder, which a 32-bit process on 64-bit Windows is not told about.
    wchar_t native[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        facts.refusedOnly.emplace_back(native, length);
    return facts;
}
