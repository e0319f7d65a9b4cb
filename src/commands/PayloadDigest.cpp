/*
 * Reads a SHA-256 pin from a script line into a PayloadDigest and checks files against it.
 * ReadPayloadDigest classifies the parameter once. FileAtPathMatchesDigest opens the file and
 * hands its handle to FileMatchesDigest, which hashes through that handle and compares. Both
 * checks pass at once when nothing is pinned, and each refusal is logged under the caller's
 * category.
 */
#include "commands/PayloadDigest.h"

#include "engine/ScriptLine.h"
#include "logging/Log.h"
#include "platform/ReadOnlyFile.h"
#include "reporting/Errors.h"

namespace
{
void LogSystemError(const char* category, const wchar_t* what, const std::wstring& path, DWORD error)
{
    LOG_ERROR(category, L"Failed to %s '%s' for its SHA-256 digest. Error code 0x%X, '%s'.", what,
              path.c_str(), error, FormatSystemMessage(error, nullptr, 0).c_str());
}
} // namespace

PayloadDigest ReadPayloadDigest(const ScriptLine& line, const wchar_t* parameter)
{
    PayloadDigest digest;
    // The pointer is stored, not copied, so the caller's parameter name must outlive the digest;
    // here it only names the parameter in the Malformed error.
    digest.parameter = parameter;
    if (!line.Has(parameter))
        return digest;
    // The raw text is kept whether or not it parses, so a malformed value can be quoted in the
    // error.
    digest.text = line.Get(parameter);
    const std::optional<Sha256Digest> parsed = ParseSha256Text(digest.text);
    digest.kind = parsed ? PayloadDigest::Kind::Digest : PayloadDigest::Kind::Malformed;
    if (parsed)
        digest.expected = *parsed;
    return digest;
}

bool IsWellFormed(const PayloadDigest& digest, const char* category)
{
    if (digest.kind != PayloadDigest::Kind::Malformed)
        return true;
    LOG_ERROR(category, L"The '%s' parameter's value '%s' is not a SHA-256 digest.", digest.parameter,
              digest.text.c_str());
    return false;
}

bool FileMatchesDigest(const PayloadDigest& digest, HANDLE file, const std::wstring& path,
                       const char* category)
{
    if (!digest.IsPinned())
        return true;
    if (!IsWellFormed(digest, category))
        return false;
    // GetLastError is read straight after the failed hash, so the logged code belongs to that
    // read.
    const std::optional<Sha256Digest> actual = Sha256OfFile(file);
    if (!actual)
    {
        LogSystemError(category, L"read", path, ::GetLastError());
        return false;
    }
    if (*actual == digest.expected)
    {
        LOG_INFO(category, L"The SHA-256 digest of '%s' matches '%s'.", path.c_str(),
                 Sha256Text(digest.expected).c_str());
        return true;
    }
    LOG_ERROR(category, L"The SHA-256 digest of '%s' does not match: expected '%s', actual '%s'.",
              path.c_str(), Sha256Text(digest.expected).c_str(), Sha256Text(*actual).c_str());
    return false;
}

bool FileAtPathMatchesDigest(const PayloadDigest& digest, const std::wstring& path, const char* category)
{
    if (!digest.IsPinned())
        return true;
    if (!IsWellFormed(digest, category))
        return false;
    const UniqueFileHandle file = OpenReadOnlyShared(path);
    if (!file)
    {
        LogSystemError(category, L"open", path, ::GetLastError());
        return false;
    }
    return FileMatchesDigest(digest, file.Get(), path, category);
}
