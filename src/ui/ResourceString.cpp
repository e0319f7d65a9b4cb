/*
 * Loads one string-table entry into a fixed 1,025-character buffer and returns it. When the entry
 * is missing or fills the buffer, it logs an error and returns an empty string.
 */
#include "ui/ResourceString.h"
#include "logging/Log.h"
#include "ui/Messages.h"

#include <array>

namespace
{
constexpr int BufferLength = 1025;
// A string that fills the buffer may have been cut, so that length is refused.
constexpr int LengthLimit = BufferLength - 1;
} // namespace

std::wstring LoadResourceString(HMODULE module, UINT stringId, const wchar_t* name)
{
    std::array<wchar_t, BufferLength> buffer{};
    const int length = LoadStringW(module, stringId, buffer.data(), BufferLength);
    // A missing entry gives zero; the caller's name goes into the log so the failing string can be
    // found.
    if (length <= 0)
    {
        LOG_ERROR("GetResourcesString", L"Failed to load the '%s' string (ID %u) from exe's resources.", name,
                  stringId);
        return {};
    }
    // LoadStringW copies at most BufferLength - 1 = 1,024 characters plus the null, so a result of
    // exactly 1,024 cannot be told apart from a truncated one.
    if (length == LengthLimit)
    {
        LOG_ERROR(
            "GetResourcesString",
            L"The '%s' string (ID %u) in exe's resources reaches the limit of %d characters and may be cut.",
            name, stringId, LengthLimit);
        return {};
    }
    return std::wstring(buffer.data(), static_cast<size_t>(length));
}
