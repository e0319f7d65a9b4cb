#pragma once
// Windows Installer UI levels: the ui-level words of install, reinstall and uninstall, overridden by
// the quiet and background switches.

#include "engine/SetupEngine.h"

#include <windows.h>

#include <msi.h>

#include <string>

// The level of a ui-level word (exact, single word); the default for an empty or unknown word.
INSTALLUILEVEL InstallerUILevelFromWord(const std::wstring& word, INSTALLUILEVEL defaultLevel);

// The level to use: none with the background switch, else basic with the quiet switch (both logged),
// else the word's level.
INSTALLUILEVEL ChooseInstallerUILevel(const std::wstring& word, INSTALLUILEVEL defaultLevel,
                                      const SetupEngine& engine);

// Chooses the level, hands it to Windows Installer (no parent window) and returns it.
INSTALLUILEVEL SetInstallerUILevel(const std::wstring& word, INSTALLUILEVEL defaultLevel,
                                   const SetupEngine& engine);
