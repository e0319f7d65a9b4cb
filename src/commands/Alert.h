#pragma once
// The `alert` command: a localized message box, optionally a yes/no question that sets the abort flag.

class ScriptLine;
struct SetupEngine;

void RunCommandAlert(SetupEngine& engine, ScriptLine& line);
