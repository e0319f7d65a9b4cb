#pragma once
// The same-file test: two names of one file share the volume and the file index, whatever their spelling
// (case, short names, links).

#include <windows.h>

#include <optional>
#include <string>

struct FileIdentity
{
    DWORD volumeSerial = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file, or nothing when the system does not tell it.
std::optional<FileIdentity> IdentityOfFile(HANDLE file);
// The identity of the file or folder at a path, opened for its attributes alone (any sharing), or nothing
// when it cannot be opened.
std::optional<FileIdentity> IdentityOfPath(const std::wstring& path);
// True when both paths open and name one file.
bool IsSameFile(const std::wstring& first, const std::wstring& second);
