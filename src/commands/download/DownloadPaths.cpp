/*
 * Pure string helpers for download URIs and paths. None of them touches the file system or the
 * network.
 */
#include "commands/download/DownloadPaths.h"

bool IsAbsoluteUri(const std::wstring& uri)
{
    return uri.starts_with(L"http://") || uri.starts_with(L"https://") || uri.starts_with(L"file://");
}

std::wstring FullDownloadUri(const std::wstring& rootUri, const std::wstring& uri)
{
    return IsAbsoluteUri(uri) ? uri : rootUri + uri;
}

std::wstring DownloadTargetPath(const std::wstring& setupDirectory, const std::wstring& path, bool expanded)
{
    if (expanded || path.find(L':') != std::wstring::npos || path.starts_with(L"\\\\"))
        return path;
    // A path expanded from a special folder, or one with a colon or a UNC prefix, is used as it
    // is. Any other path is appended directly to the setup folder.
    return setupDirectory + path;
}

std::wstring ParentFolder(const std::wstring& path)
{
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring RootUriOf(const std::wstring& url)
{
    const size_t slash = url.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring(L"/") : url.substr(0, slash + 1);
}

namespace
{
bool EndsAtPathBoundary(const std::wstring& longer, const std::wstring& shorter)
{
    if (shorter.size() >= longer.size() || !longer.ends_with(shorter))
        return false;
    const wchar_t before = longer[longer.size() - shorter.size() - 1];
    const wchar_t first = shorter.front();
    return before == L'/' || before == L'\\' || first == L'/' || first == L'\\';
}
} // namespace

bool SameDownloadUri(const std::wstring& first, const std::wstring& second)
{
    if (first.empty() || second.empty())
        return false;
    return first == second || EndsAtPathBoundary(first, second) || EndsAtPathBoundary(second, first);
}
