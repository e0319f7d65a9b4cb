#pragma once
// The package file of `install`: its path from the script, its copy in the installers directory, and
// the read-only handle that keeps the verified file from being replaced until it is installed.

#include "platform/ReadOnlyFile.h"

#include <optional>
#include <string>

struct SetupEngine;

// The package path of the line: a special-folder path expanded, any other path appended to the working
// directory. Empty optional (the rendered text in `rendered`) when it starts with an unknown folder.
std::optional<std::wstring> RenderPackagePath(const SetupEngine& engine, const std::wstring& package,
                                              std::wstring& rendered);

// The installers directory followed by the package's file name.
std::wstring InstallersCopyPath(const SetupEngine& engine, const std::wstring& source);

// Copies the package into the installers directory, unless it is that file already: a new file renamed
// over the package's name in the checked folder (a link there is replaced, never written through; a
// folder that is or passes through a link fails the copy). The path to install from: the copy, or the
// source when the copy failed (logged).
std::wstring CopyIntoInstallers(const SetupEngine& engine, const std::wstring& source);
