#pragma once
// Folders whose permissions and owner the command never changes: a drive root, the Windows folder and
// everything below it, the Program Files folders, and any folder that is a link (a reparse point). The
// folder may come from a registry value the user can write, and the elevated copy would otherwise take
// ownership of a whole system tree.

#include <windows.h>

#include <string>
#include <vector>

struct FolderFacts
{
    std::wstring folder;                    // full path
    std::wstring volumeRoot;                // the root of its volume; empty when unknown
    DWORD attributes = 0;                   // of the folder
    std::vector<std::wstring> refusedTrees; // refused with everything below them (Windows, System)
    std::vector<std::wstring> refusedOnly;  // refused themselves (Program Files folders)
};

// The reason for refusing the folder, or empty text when it may be changed.
std::wstring RefusalReason(const FolderFacts& facts);

// The facts of a folder on this system.
FolderFacts GatherFolderFacts(const std::wstring& folder);
