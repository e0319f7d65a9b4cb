#pragma once
// The folder the permission command works on, decided on as it really is and held open until the command
// ends. Each folder on its path is opened in turn as itself (a link is opened as the link) and must be no
// link; all stay open without delete sharing, so no part of the path can be renamed, deleted or replaced
// by a link while the command runs. The decision is made on the final path Windows reports for the open
// folder, so \\?\, \\.\ and short (8.3) spellings are judged as the folder they name.

#include "commands/permissions/FolderRefusal.h"
#include "platform/UniqueHandle.h"

#include <string>
#include <vector>

class JudgedFolder
{
  public:
    // Opens the folder at a full path and decides on it.
    JudgedFolder(const std::wstring& path, KnownFolders known);

    // Why the folder is refused; empty when it may be changed.
    const std::wstring& Refusal() const { return m_refusal; }
    // The open folder: READ_CONTROL, with WRITE_DAC when this process may change its DACL.
    HANDLE Handle() const { return m_folder.Get(); }
    // The final path, without the \\?\ prefix.
    const std::wstring& FinalPath() const { return m_finalPath; }

    // Decides once more, just before a tool is given the folder by its name: the final path read again
    // from the open folder must still be allowed and must still name this very folder. Empty when so.
    std::wstring CheckAgain() const;

  private:
    std::wstring Check(const std::wstring& path);

    KnownFolders m_known;
    std::vector<UniqueFileHandle> m_parents; // the folders above it, from the root down
    UniqueFileHandle m_folder;
    std::wstring m_finalPath;
    std::wstring m_refusal;
};
