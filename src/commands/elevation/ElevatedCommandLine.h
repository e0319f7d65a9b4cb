#pragma once
// The elevated copy's command line: built by the parent, read back by the copy, in this one place.
// "/elevated "<journal>" <sequence> <parent id>", then the parent's own "/quiet" and "/background", then
// "/journal-sha256:<digest>", the SHA-256 of the journal as the parent saved it.

#include "platform/Sha256.h"

#include <windows.h>

#include <optional>
#include <string>

struct ElevatedCommandLine
{
    std::wstring journal;      // the journal the parent saved and holds, which the copy reads
    DWORD sequence = 0;        // the parent's spawn counter: names the copy's own journal
    DWORD parentProcessId = 0; // not counted as a second instance of the program
    Sha256Digest journalDigest{};
    bool quiet = false;
    bool background = false;

    bool operator==(const ElevatedCommandLine&) const = default;
};

// The copy's parameters (everything after the program's path).
std::wstring ElevatedParameters(const ElevatedCommandLine& copy);

// Reads the whole command line of a process started with the elevated switch (the program's path first).
// None, with an Error logged, when the journal, the sequence number, the parent's ID (both decimal) or
// a well-formed digest is missing: a copy started without them runs nothing.
std::optional<ElevatedCommandLine> ParseElevatedCommandLine(const wchar_t* commandLine);

// The switch name (after '/' or '-') is the digest's switch with its value.
bool IsJournalDigestSwitch(const std::wstring& switchName);
