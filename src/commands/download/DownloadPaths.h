#pragma once
// Where a download comes from and goes to: absolute and relative URIs, target paths, the root URI of a
// script's URL.

#include <string>

// True when the URI starts with "http://", "https://" or "file://" exactly (case-sensitive).
bool IsAbsoluteUri(const std::wstring& uri);
// An absolute URI as it is; anything else appended to the root URI.
std::wstring FullDownloadUri(const std::wstring& rootUri, const std::wstring& uri);
// A path that no special folder expanded, without a drive colon and not starting with two backslashes,
// lies in the setup directory.
std::wstring DownloadTargetPath(const std::wstring& setupDirectory, const std::wstring& path, bool expanded);
// The folder part of a path (before its last backslash), or empty.
std::wstring ParentFolder(const std::wstring& path);
// The URL up to and including its last '/'; "/" for a URL without one.
std::wstring RootUriOf(const std::wstring& url);
// Two download URIs name the same file: equal, or one ends with the other after a '/' or '\'
// ("a.msi" and "http://host/a.msi", not "http://host/data.msi"). An empty URI names nothing.
bool SameDownloadUri(const std::wstring& first, const std::wstring& second);
