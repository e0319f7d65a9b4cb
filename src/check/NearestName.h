#pragma once
// The "did you mean" of the checker: the known name nearest to a misspelt one.

#include <span>
#include <string>
#include <string_view>

// The number of single-character insertions, deletions and replacements between a and b.
size_t EditDistance(std::wstring_view a, std::wstring_view b);

// The candidate nearest to name when it is near enough to be a slip (a case difference or a few
// characters), else empty.
std::wstring NearestName(std::wstring_view name, std::span<const std::wstring> candidates);
