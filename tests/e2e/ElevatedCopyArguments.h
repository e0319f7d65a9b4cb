#pragma once
// The arguments with which a parent starts its elevated copy on a journal, for tests that start a copy
// themselves: the journal, the sequence number, the parent's ID and the digest switch.

#include "SetupHarness.h"

#include "platform/Sha256.h"

#include <filesystem>
#include <string>
#include <vector>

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

inline constexpr char kVictimBytes[] = "the victim's bytes";

// A file that a planted link points to: `name` in the sandbox's folder "elsewhere", holding kVictimBytes.
// Returns its path.
inline std::wstring PlaceVictim(const Sandbox& sandbox, const std::wstring& name)
{
    const std::wstring elsewhere = sandbox.Folder() + L"elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::wstring victim = elsewhere + L"\\" + name;
    WriteFileBytes(victim, kVictimBytes);
    return victim;
}

// Runs a copy started by hand, as another process of the user could start one, on `journal` (written from
// `lines`), after creating the log it appends to (a copy creates no log of its own).
inline RunResult RunHandStartedCopy(const Sandbox& sandbox, const std::wstring& journal,
                                    const std::vector<std::wstring>& lines, RunOptions options = {})
{
    WriteScriptFile(journal, lines);
    WriteFileBytes(sandbox.LogPath(), "");
    options.arguments = ElevatedCopyArguments(journal, L"1", L"0");
    return sandbox.Run(options);
}

} // namespace e2e
