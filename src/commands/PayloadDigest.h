#pragma once
// A payload pinned by its SHA-256 digest on a script line (`sha256`, `lts-script-sha256`): the value read
// from the line, and a file checked against it through a handle its caller holds open. A pin that is
// present fails closed: a value that is no digest, an unreadable file and other bytes all refuse the file.

#include "platform/Sha256.h"

#include <windows.h>

#include <string>

class ScriptLine;

struct PayloadDigest
{
    enum class Kind
    {
        Absent,    // no pin: the payload is trusted as it is
        Malformed, // present, but not 64 hexadecimal digits
        Digest,
    };
    Kind kind = Kind::Absent;
    const wchar_t* parameter = L"";
    std::wstring text; // the value as the line writes it
    Sha256Digest expected{};

    bool IsPinned() const { return kind != Kind::Absent; }
};

PayloadDigest ReadPayloadDigest(const ScriptLine& line, const wchar_t* parameter);

// False, after logging an Error, for a value that is not a SHA-256 digest.
bool IsWellFormed(const PayloadDigest& digest, const char* category);

// True when nothing is pinned or the file read through the handle has the pinned digest. Otherwise false
// after an Error: the value is no digest, the file cannot be read, or the expected and the actual digest.
bool FileMatchesDigest(const PayloadDigest& digest, HANDLE file, const std::wstring& path,
                       const char* category);

// The same check on the file at the path, opened without write or delete sharing for the time of the
// check; a file that cannot be opened fails it (logged).
bool FileAtPathMatchesDigest(const PayloadDigest& digest, const std::wstring& path, const char* category);
