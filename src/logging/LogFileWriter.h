#pragma once
// Appends text to the log file as UTF-8. The file is opened and closed for every write, so that
// processes sharing it (under the log mutex) always see each other's lines.

#include <windows.h>

#include <string>
#include <string_view>

// disposition: CREATE_ALWAYS (empty the file first) or OPEN_ALWAYS (append). Tries to open the file
// ten times, 100 ms apart; false when it never opened or the write failed.
bool WriteLogFile(const std::wstring& path, std::wstring_view text, DWORD disposition);
