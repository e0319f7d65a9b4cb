#pragma once
// The script file: UTF-16 LE lines, read in one piece and written back as the journal of the run.

#include "platform/Sha256.h"
#include "platform/UniqueHandle.h"

#include <string>
#include <string_view>
#include <vector>

struct SetupEngine;

enum class ScriptLoad
{
    Loaded,
    NotFound, // the source cannot be opened
    Refused,  // an elevated copy's source is not the journal its parent saved, or the output's folder is
              // a link or reached through one (Error logged)
};

// Appends the script's lines to the engine's script lines, after a "self" line when the engine has a
// root URI, and deletes the file at outputPath unless it is the source file itself or a link
// (SaveCommands writes it anew). The file is read once; in an elevated copy its bytes must have the
// engine's parentJournalDigest, else nothing is loaded or deleted.
ScriptLoad LoadScript(SetupEngine& engine, const std::wstring& sourcePath, const std::wstring& outputPath);

// The same; true when loaded.
bool LoadScriptFile(SetupEngine& engine, const std::wstring& sourcePath, const std::wstring& outputPath);

// Replaces the file at path with a byte order mark and every script line followed by CR LF. The old
// file stays whole until the new one is complete. Failures raise an error.
void SaveCommands(const SetupEngine& engine, const std::wstring& path);

// A saved journal held open for reading without write or delete sharing, and the SHA-256 of the bytes
// saved: what an elevated copy is handed. Nobody can change, rename or delete the file while it is held.
struct HeldJournal
{
    UniqueFileHandle file;
    Sha256Digest digest;
};

// Saves as SaveCommands does, then holds the saved file. Failures raise an error.
HeldJournal SaveAndHoldCommands(const SetupEngine& engine, const std::wstring& path);

// Appends the lines of text to lines; every run of CR and LF separates two lines, so no line is empty.
void SplitScriptText(std::wstring_view text, std::vector<std::wstring>& lines);
