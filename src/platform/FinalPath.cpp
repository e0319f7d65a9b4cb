/*
 * Splits full paths into their root and the folders below it, opens objects without following a
 * final link, and asks Windows for an open handle's resolved path. FinalPathOf strips the device
 * prefix with WithoutDevicePrefix. RootLength and PathsBelowRoot share the same prefix, drive and
 * share parsing, so `\\?\C:\a` and `C:\a` yield the same folders below the root.
 */
#include "platform/FinalPath.h"

namespace
{
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const std::size_t length = std::char_traits<wchar_t>::length(prefix);
    // Only the first `length` characters of `text` are compared, with case ignored, so "unc\"
    // matches the prefix "UNC\".
    return text.size() >= length && ::CompareStringOrdinal(text.c_str(), static_cast<int>(length), prefix,
                                                           static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

bool IsDrive(const std::wstring& path, std::size_t at)
{
    return path.size() >= at + 2 && path[at + 1] == L':' &&
           ((path[at] >= L'A' && path[at] <= L'Z') || (path[at] >= L'a' && path[at] <= L'z'));
}

bool IsDevicePrefix(const std::wstring& path)
{
    // The prefix test is exact, backslashes included; a path that begins with forward slashes is
    // not treated as a device path.
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

// The end of "server\share\" that starts at `at`, with the backslash after the share when there is one.
std::size_t ShareEnd(const std::wstring& path, std::size_t at)
{
    // Example: in "\\srv\sh\x" with `at` 2, the server's backslash sits at 5 and the share's at 8,
    // so the root ends at 9 ("\\srv\sh\"). With no backslash after the share, the whole path is
    // the root.
    const std::size_t server = path.find(L'\\', at);
    if (server == std::wstring::npos)
        return path.size();
    const std::size_t share = path.find(L'\\', server + 1);
    return share == std::wstring::npos ? path.size() : share + 1;
}
} // namespace

UniqueFileHandle OpenWithoutFollowing(const std::wstring& path, DWORD access)
{
    // Backup semantics open folders; open-reparse-point opens a link itself instead of its target.
    return UniqueFileHandle(
        ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::optional<std::wstring> FinalPathOf(HANDLE object)
{
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // When the buffer fits, the call returns the length without the null. When it is too
        // short, it returns the size needed with the null, which the second attempt uses. For
        // example, a 300-character path returns 301 first and then 300.
        const DWORD length = ::GetFinalPathNameByHandleW(object, path.data(), static_cast<DWORD>(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < path.size())
        {
            path.resize(length);
            return WithoutDevicePrefix(path);
        }
        path.assign(length, L'\0'); // the length with its terminating null
    }
    // Reached when even the second buffer was too short, for instance because the path grew
    // between the two calls.
    return std::nullopt;
}

DWORD AttributesOf(HANDLE object)
{
    BY_HANDLE_FILE_INFORMATION information{};
    return ::GetFileInformationByHandle(object, &information) ? information.dwFileAttributes
                                                              : INVALID_FILE_ATTRIBUTES;
}

bool SameObject(HANDLE first, HANDLE second)
{
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    // Comparison stops at the first failed read, so a handle whose information cannot be read
    // never matches, not even itself.
    return ::GetFileInformationByHandle(first, &a) && ::GetFileInformationByHandle(second, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

std::wstring WithoutDevicePrefix(const std::wstring& path)
{
    if (!IsDevicePrefix(path))
        return path;
    // "\\?\UNC\srv\sh" becomes "\\" followed by "srv\sh". The UNC text is matched without case,
    // while the four-character prefix must be exact.
    if (StartsWithNoCase(path.substr(4), L"UNC\\"))
        return L"\\\\" + path.substr(8);
    // A volume name such as "\\?\Volume{…}\x" has no drive after the prefix and is returned
    // unchanged.
    return IsDrive(path, 4) ? path.substr(4) : path;
}

std::size_t RootLength(const std::wstring& path)
{
    std::size_t drive = 0;
    if (IsDevicePrefix(path))
    {
        if (StartsWithNoCase(path.substr(4), L"UNC\\"))
            return ShareEnd(path, 8);
        if (!IsDrive(path, 4))
        {
            // A volume or device name: \\?\Volume{...}\.
            const std::size_t end = path.find(L'\\', 4);
            return end == std::wstring::npos ? path.size() : end + 1;
        }
        drive = 4;
    }
    else if (path.starts_with(L"\\\\"))
    {
        return ShareEnd(path, 2);
    }
    if (!IsDrive(path, drive))
        return 0;
    const std::size_t afterDrive = drive + 2;
    // Example: "C:" gives 2, while "C:\x" and "\\?\C:\x" give 3 and 7. A drive without its
    // backslash keeps the root at the colon.
    return afterDrive < path.size() && path[afterDrive] == L'\\' ? afterDrive + 1 : afterDrive;
}

std::vector<std::wstring> PathsBelowRoot(const std::wstring& path)
{
    std::vector<std::wstring> paths;
    const std::size_t root = RootLength(path);
    if (root == 0)
        return paths;
    // Example: for "C:\a\b\", the root length is 3. Then at 3 the next backslash is at 4, giving
    // "C:\a"; at 5 it is at 6, giving "C:\a\b"; at 7 the loop ends.
    for (std::size_t at = root; at < path.size();)
    {
        std::size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos)
            end = path.size();
        // An empty component, as between two consecutive backslashes, adds no path.
        if (end > at)
            paths.push_back(path.substr(0, end));
        at = end + 1;
    }
    return paths;
}
