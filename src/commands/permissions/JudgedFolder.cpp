#include "commands/permissions/JudgedFolder.h"

#include "platform/FinalPath.h"

#include <cwchar>
#include <utility>

namespace
{
constexpr DWORD Traverse = FILE_READ_ATTRIBUTES | SYNCHRONIZE;

std::wstring ParentOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring WithoutFinalBackslash(std::wstring path)
{
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// A link, a file, or nothing readable.
bool IsNoPlainFolder(DWORD attributes)
{
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring ErrorText(DWORD error)
{
    wchar_t text[16] = {};
    ::_snwprintf(text, 15, L"0x%08x", static_cast<unsigned>(error));
    return text;
}

// The root as Windows names it: a drive mapped to a share is named by the share.
std::wstring RootFinalPath(const std::wstring& root)
{
    const UniqueFileHandle opened = OpenWithoutFollowing(root, Traverse);
    const std::optional<std::wstring> finalPath = opened ? FinalPathOf(opened.Get()) : std::nullopt;
    return WithoutFinalBackslash(finalPath ? *finalPath : WithoutDevicePrefix(root));
}

// The folder itself with the rights to read its descriptor and, where this process may, to change its DACL.
UniqueFileHandle OpenFolder(const std::wstring& path)
{
    for (const DWORD access : {READ_CONTROL | WRITE_DAC | Traverse, READ_CONTROL | Traverse, Traverse})
    {
        UniqueFileHandle folder = OpenWithoutFollowing(path, access);
        if (folder || ::GetLastError() != ERROR_ACCESS_DENIED)
            return folder;
    }
    return UniqueFileHandle();
}
} // namespace

JudgedFolder::JudgedFolder(const std::wstring& path, KnownFolders known) : m_known(std::move(known))
{
    m_refusal = Check(path);
}

std::wstring JudgedFolder::Check(const std::wstring& path)
{
    const std::vector<std::wstring> paths = PathsBelowRoot(path);
    if (paths.empty())
    {
        // A root, or no full path at all.
        const std::wstring reason = RefusalReason(path, m_known);
        return reason.empty() ? L"it is not a full path" : reason;
    }
    std::wstring parentFinalPath = RootFinalPath(path.substr(0, RootLength(path)));
    for (std::size_t index = 0; index < paths.size(); ++index)
    {
        const std::wstring& step = paths[index];
        const bool last = index + 1 == paths.size();
        UniqueFileHandle opened = last ? OpenFolder(step) : OpenWithoutFollowing(step, Traverse);
        if (!opened)
            return L"'" + step + L"' cannot be opened (error " + ErrorText(::GetLastError()) + L")";
        const std::optional<std::wstring> finalPath = FinalPathOf(opened.Get());
        if (!finalPath)
            return L"the final path of '" + step + L"' cannot be read";
        // A link shows in its attributes (read through the handle and by name, as file systems differ in
        // which of them tells), or where a folder's final path lies elsewhere than below its parent's.
        const bool link = IsNoPlainFolder(AttributesOf(opened.Get())) ||
                          IsNoPlainFolder(::GetFileAttributesW(step.c_str())) ||
                          !SamePath(ParentOf(*finalPath), parentFinalPath);
        if (link)
            return L"'" + step + L"' on its path is a link to another place (a reparse point)";
        parentFinalPath = *finalPath;
        if (last)
            m_folder = std::move(opened);
        else
            m_parents.push_back(std::move(opened));
    }
    m_finalPath = parentFinalPath;
    return RefusalReason(m_finalPath, m_known);
}

std::wstring JudgedFolder::CheckAgain() const
{
    if (!m_refusal.empty())
        return m_refusal;
    const std::optional<std::wstring> finalPath = FinalPathOf(m_folder.Get());
    if (!finalPath || !SamePath(*finalPath, m_finalPath))
        return L"its final path has changed";
    const std::wstring refusal = RefusalReason(*finalPath, m_known);
    if (!refusal.empty())
        return refusal;
    const UniqueFileHandle byName = OpenWithoutFollowing(*finalPath, Traverse);
    if (!byName || IsNoPlainFolder(AttributesOf(byName.Get())) || !SameObject(byName.Get(), m_folder.Get()))
        return L"its final path no longer names the folder that was checked";
    return std::wstring();
}
