#pragma once
// Folders whose permissions and owner the command never changes, decided on the folder's final path (the
// path Windows reports for the open folder, every link resolved): the root of a drive or share, the
// Windows folder and everything below it, and the Program Files, ProgramData and Users folders
// themselves. The folder may come from a registry value the user can write, and the elevated copy would
// otherwise take ownership of a whole system tree.

#include <string>
#include <vector>

struct KnownFolders
{
    std::vector<std::wstring> refusedTrees; // refused with everything below them (Windows)
    std::vector<std::wstring> refusedOnly;  // refused themselves (Program Files, ProgramData, Users)
};

// The reason for refusing the folder with this final path, or empty text when it may be changed. An
// empty final path (Windows could not tell it) is refused. Known folders may be given in any spelling
// with or without the \\?\ prefix.
std::wstring RefusalReason(const std::wstring& finalPath, const KnownFolders& known);

// The known folders of this system, each as the system names it and as its final path.
KnownFolders SystemKnownFolders();
