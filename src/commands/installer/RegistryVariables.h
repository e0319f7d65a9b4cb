#pragma once
// Loading the %InstallDirectory% and %InstalledVersion% variables from the registry, the installed
// version falling back to Windows Installer's record of the product.

class ScriptLine;
struct SetupEngine;

void RunCommandReadRegistryInstallDirectory(SetupEngine& engine, ScriptLine& line);
void RunCommandReadRegistryInstalledVersion(SetupEngine& engine, ScriptLine& line);
