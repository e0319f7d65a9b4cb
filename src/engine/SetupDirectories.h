#pragma once
// The per-user setup directory (where the output script and packages go) and its Installers folder.

#include "engine/SetupEngine.h"

#include <string>

// Sets the setup directory: <local app data>\<product folder name>\Install\, both folders created.
// An existing Pavex4 folder is reused when the product folder name is Pavex5.
void SetSetupDirectory(SetupEngine& engine);
// The same with the base folder and the product folder name given.
void SetSetupDirectory(SetupEngine& engine, const std::wstring& baseFolder,
                       const std::wstring& productFolderName);

// Sets the MSI directory to the setup directory's Installers\ folder and creates it.
void SetMsiDirectory(SetupEngine& engine);

// The output path in the setup directory for a script path (only its file name is kept; \ and /
// both separate).
std::wstring GetTargetFilePath(const SetupEngine& engine, const std::wstring& path);
