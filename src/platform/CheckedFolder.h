#pragma once
// A folder that files are created in, replaced in and removed from by name, held open and checked so
// that no link can send those names elsewhere: the folder is no reparse point and its final path is the
// path it was opened by (so no folder on the way is a link either); it is held without delete sharing,
// so it cannot be renamed or swapped while held; and each file opened in it is checked through its own
// handle before anything is written to it or removed. Under Wine a Unix symbolic link shows as the
// file it points to: only its final path gives it away, which is why that path is compared.
// Nothing here logs or raises: failures are Windows error codes.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <functional>
#include <string>

class CheckedFolder
{
  public:
    // Opens and checks the folder (a path with or without a final backslash).
    explicit CheckedFolder(const std::wstring& folder);

    // 0 when the folder is held and checked; ERROR_CANT_RESOLVE_FILENAME when it or a folder on its path
    // is a link (or another spelling than its final path); else the error of opening it.
    DWORD Error() const { return m_error; }

    // The folder's final path ("\\?\C:\...", no final backslash), by which it can be opened again.
    const std::wstring& FinalPathName() const { return m_finalPath; }
    // The full path of a name directly in the folder, by the folder's final path ("\\?\C:\...\name").
    std::wstring PathOf(const std::wstring& name) const;

    // 0 when the open file is an ordinary file (no folder, no reparse point, no second name) whose final
    // path is `name` in this folder; ERROR_CANT_RESOLVE_FILENAME or ERROR_TOO_MANY_LINKS when not.
    DWORD Verify(HANDLE file, const std::wstring& name) const;
    // The same for the file that stands at `name` now, opened as itself (a link is not followed).
    DWORD VerifyFile(const std::wstring& name) const;

    // Removes the ordinary file `name` of the folder through its own handle, once verified; 0 also when
    // there is nothing by that name. A link is never removed: removing one by name removes its target
    // under Wine. Returns Verify's code for what cannot be removed safely, or the failure to remove.
    DWORD RemoveFile(const std::wstring& name) const;

    // Writes a new file and renames it over `name`, so that a link at that name is replaced, never
    // written through, and a crash leaves the old file: a stale `temporaryName` is removed (only when it
    // is an ordinary file of the folder), the temporary is created anew (CREATE_NEW), verified through
    // its handle, filled by `fill` (which returns 0 or an error code), flushed and renamed. On any
    // failure the temporary is removed through its handle and `name` keeps what it had. 0 or the error.
    DWORD ReplaceWithNewFile(const std::wstring& name, const std::wstring& temporaryName,
                             const std::function<DWORD(HANDLE file)>& fill) const;

  private:
    UniqueFileHandle m_folder;
    std::wstring m_finalPath; // "\\?\C:\...", no final backslash
    DWORD m_error = 0;
};

// The folder part of a file's path (up to and including its last backslash or slash) and its name.
std::wstring FolderOfPath(const std::wstring& path);
std::wstring NameOfPath(const std::wstring& path);
