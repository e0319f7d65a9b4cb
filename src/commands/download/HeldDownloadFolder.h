#pragma once
// The elevated copy downloads as administrator into folders that its user may write (the setup directory
// above all). It holds the target's folder from before the download until the file is in place: the
// folder is checked to be no link and reached through none, and held so that it cannot be swapped for
// one; a stale or refused file is removed only through its own handle; and the file that BITS put in
// place counts only once its own handle shows an ordinary file of that folder.

#include "platform/CheckedFolder.h"

#include <string>

class HeldDownloadFolder
{
  public:
    explicit HeldDownloadFolder(const std::wstring& target);

    // The folder is held and checked and no stale file is left at the target's name; else logged.
    bool Ready() const { return m_ready; }
    // Removes a refused file through its own handle; a link at the name is left alone (logged).
    void RemoveTarget() const;
    // The target is an ordinary file of the held folder; else logged.
    bool TargetInPlace() const;

  private:
    std::wstring m_target;
    std::wstring m_name;
    CheckedFolder m_folder;
    bool m_ready = false;
};
