/*
 * Suggests a known name for a misspelt one by edit distance, comparing both in lower case.
 */
#include "check/NearestName.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace
{
std::wstring Lowered(std::wstring_view text)
{
    std::wstring lowered(text);
    for (wchar_t& unit : lowered)
        unit = static_cast<wchar_t>(std::towlower(unit));
    return lowered;
}
} // namespace

// Keeps only two rows of the distance table; the swap after each row leaves the latest row in
// previous, so an empty a returns the length of b.
size_t EditDistance(std::wstring_view a, std::wstring_view b)
{
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::wstring NearestName(std::wstring_view name, std::span<const std::wstring> candidates)
{
    const std::wstring lowered = Lowered(name);
    // A slip is at most a third of the name, and never more than three characters.
    const size_t limit = std::clamp<size_t>(name.size() / 3, 1, 3);
    std::wstring best;
    // Starting one past the limit accepts only distances within it. On a tie the earlier candidate
    // stays, and it is returned in its own case.
    size_t bestDistance = limit + 1;
    for (const std::wstring& candidate : candidates)
    {
        const size_t distance = EditDistance(lowered, Lowered(candidate));
        if (distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
