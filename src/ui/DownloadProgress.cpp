/*
 * Computes the figures the progress dialog shows: the per-mille position of the bar and the
 * megabyte counts inserted into the size line's message text.
 */
#include "ui/DownloadProgress.h"

#include "logging/Utf.h"

#include <algorithm>
#include <string_view>

namespace
{
// Only the first occurrence is replaced, and text without the placeholder is returned unchanged.
void ReplaceFirst(std::wstring& text, std::wstring_view placeholder, std::uint64_t value)
{
    const size_t at = text.find(placeholder);
    if (at != std::wstring::npos)
        text.replace(at, placeholder.size(), DecimalText(static_cast<long long>(value)));
}
} // namespace

bool IsDownloadSizeKnown(std::uint64_t total)
{
    return total != 0 && total != UnknownDownloadSize;
}

// For example, 500 of 2000 bytes gives 500 * 1000 / 2000 = 250.
std::uint64_t ProgressPerMille(std::uint64_t transferred, std::uint64_t total)
{
    if (!IsDownloadSizeKnown(total))
        return 0;
    if (transferred >= total)
        return ProgressBarRange;
    // transferred * 1000 would overflow beyond 16 EiB / 1000: divide the total first there.
    if (transferred > UnknownDownloadSize / ProgressBarRange)
        return std::min(transferred / (total / ProgressBarRange), ProgressBarRange - 1);
    return transferred * ProgressBarRange / total;
}

// Shifting right by 20 bits divides by 1,048,576 and truncates, so 5,242,879 bytes gives 4.
std::uint64_t WholeMegabytes(std::uint64_t bytes)
{
    return bytes >> 20;
}

std::wstring DownloadSizeText(std::wstring text, std::uint64_t transferred, std::uint64_t total)
{
    ReplaceFirst(text, L"%BYTES-TOTAL%", WholeMegabytes(total));
    ReplaceFirst(text, L"%BYTES-TRANSFERRED%", WholeMegabytes(transferred));
    return text;
}
