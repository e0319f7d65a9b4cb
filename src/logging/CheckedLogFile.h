#pragma once
// The log file as an elevated copy may write it. The copy runs as administrator, but the place of its
// log file comes from the user's registry, which any of the user's processes can change; so it only
// ever appends to a file that already exists and that the handle shows to be the plain file the path
// names: no link on the way, no second hard link, no folder or device, and one the user could append
// to without elevation (checked against `unelevatedToken`). It never creates or truncates.

#include <windows.h>

#include <string>
#include <string_view>

// True when the file at `path` passes the checks above, checked on a handle opened without following.
bool IsCheckedLogFile(const std::wstring& path, HANDLE unelevatedToken);

// Appends `text` as UTF-8 when the file passes the checks, checked on the handle written through.
// Tries to open the file ten times, 100 ms apart; false when it never opened, failed a check, or the
// write failed.
bool AppendToCheckedLogFile(const std::wstring& path, std::wstring_view text, HANDLE unelevatedToken);
