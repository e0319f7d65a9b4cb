// Dotted version strings compared component by component as decimal numbers.
#include "engine/VersionCompare.h"
#include "logging/Log.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace
{
// Splits at dots and drops empty pieces: "1..2." gives {"1", "2"}. The loop runs until start
// passes the size, so the piece after the last dot is kept.
std::vector<std::wstring> VersionComponents(const std::wstring& version)
{
    std::vector<std::wstring> components;
    std::size_t start = 0;
    while (start <= version.size())
    {
        const std::size_t dot = std::min(version.find(L'.', start), version.size());
        if (dot > start)
            components.push_back(version.substr(start, dot - start));
        start = dot + 1;
    }
    return components;
}

// A component such as "2b" counts as 2 and a non-numeric one as 0.
long ComponentValue(const std::wstring& component)
{
    return std::wcstol(component.c_str(), nullptr, 10);
}
} // namespace

int CompareVersionStrings(const std::wstring& a, const std::wstring& b)
{
    LOG_INFO("CompareVersionStrings", L"Comparing version strings '%s' to '%s'.", a.c_str(), b.c_str());

    const std::vector<std::wstring> left = VersionComponents(a);
    const std::vector<std::wstring> right = VersionComponents(b);
    // Only the shared components count, so "1.2" and "1.2.7" compare equal.
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i)
    {
        // On Windows long is 32 bits, so the difference of two values fits in 64 bits, and
        // clamping keeps its sign in int. For example, 2147483647 against -1 gives 2147483648,
        // which is returned as INT_MAX.
        const std::int64_t difference =
            std::int64_t{ComponentValue(left[i])} - std::int64_t{ComponentValue(right[i])};
        if (difference != 0)
            return static_cast<int>(std::clamp<std::int64_t>(difference, INT_MIN, INT_MAX));
    }
    return 0;
}
