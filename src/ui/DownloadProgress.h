#pragma once
// The arithmetic of the download progress display: 64-bit byte counts as BITS reports them, a size
// that may be unknown (all bits set) or 0, megabytes of 1,048,576 bytes never rounded up.

#include <cstdint>
#include <string>

inline constexpr std::uint64_t UnknownDownloadSize = ~std::uint64_t{0};
inline constexpr std::uint64_t ProgressBarRange = 1000; // the bar moves in steps of one per mille

// A total that can be divided by: neither unknown nor 0.
bool IsDownloadSizeKnown(std::uint64_t total);
// Transferred bytes in per mille of the total, truncated and at most 1000; 0 while the total is unknown
// or 0.
std::uint64_t ProgressPerMille(std::uint64_t transferred, std::uint64_t total);
// Whole megabytes, truncated.
std::uint64_t WholeMegabytes(std::uint64_t bytes);
// The size line from its message text: the first %BYTES-TRANSFERRED% and %BYTES-TOTAL% replaced by whole
// megabytes; a placeholder missing from the text is skipped.
std::wstring DownloadSizeText(std::wstring text, std::uint64_t transferred, std::uint64_t total);
