#pragma once
// The `copy-file` command: one file into a folder (created first), under its own name.

class ScriptLine;
struct SetupEngine;

void RunCommandCopyFile(SetupEngine& engine, ScriptLine& line);
