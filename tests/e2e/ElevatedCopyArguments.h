#pragma once
// The arguments with which a parent starts its elevated copy on a journal, for tests that start a copy
// themselves: the journal, the sequence number, the parent's ID and the digest switch.

#include "SetupHarness.h"

#include "platform/Sha256.h"

#include <string>

namespace e2e
{

// The SHA-256 of the file's bytes as the program writes it on a copy's command line (empty when the file
// cannot be read).
inline std::wstring FileSha256Text(const std::wstring& path)
{
    const std::string bytes = ReadFileBytes(path).value_or("");
    const std::optional<Sha256Digest> digest = Sha256OfBytes(bytes.data(), bytes.size());
    return digest ? Sha256Text(*digest) : std::wstring();
}

// "/elevated "<journal>" <sequence> <parent>", then the digest switch with digestText (by default the
// digest of the journal as it is now).
inline std::wstring ElevatedCopyArguments(const std::wstring& journal, const std::wstring& sequence,
                                          const std::wstring& parent,
                                          const std::wstring& digestText = L"(file)")
{
    const std::wstring digest = digestText == L"(file)" ? FileSha256Text(journal) : digestText;
    return L"/elevated \"" + journal + L"\" " + sequence + L" " + parent + L" /journal-sha256:" + digest;
}

} // namespace e2e
