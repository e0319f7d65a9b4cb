#pragma once
// The information box of the scripturl switch: where this build takes its web script, its setup
// directory and its registry key from.

#include <string>

// Three lines, each ended by LF: the default web script URL, the setup directory name and the
// registry key name from the string table (empty where an entry cannot be read).
std::wstring ScriptInformationText();

// Shows the box, titled with MessageSetupTitle in the user's default language.
void ShowScriptInformation();
