#pragma once
// Writes one entry line into the log file under the log mutex.

#include <cstdint>
#include <string_view>

// Does nothing unless severity is enabled. A mutex time-out or a failed write turns logging off.
void WriteLogEntry(std::uint32_t severity, std::wstring_view category, std::wstring_view message);
