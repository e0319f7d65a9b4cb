#pragma once
// The script file: UTF-16 LE lines, read in one piece and written back as the journal of the run.

#include <string>
#include <string_view>
#include <vector>

struct SetupEngine;

// Appends the script's lines to the engine's script lines, after a "self" line when the engine has a
// root URI, and deletes the file at outputPath unless it is the source file itself (SaveCommands
// writes it anew). False when the source cannot be opened.
bool LoadScriptFile(SetupEngine& engine, const std::wstring& sourcePath, const std::wstring& outputPath);

// Replaces the file at path with a byte order mark and every script line followed by CR LF. The old
// file stays whole until the new one is complete. Failures raise an error.
void SaveCommands(const SetupEngine& engine, const std::wstring& path);

// Appends the lines of text to lines; every run of CR and LF separates two lines, so no line is empty.
void SplitScriptText(std::wstring_view text, std::vector<std::wstring>& lines);
