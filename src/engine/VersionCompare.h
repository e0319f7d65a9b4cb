#pragma once
// Comparing dotted version strings such as "4.2.0.1234".

#include <string>

// Component by component as decimal numbers, as far as both have components: the first difference (below 0
// when a is the older version, clamped to int), else 0.
int CompareVersionStrings(const std::wstring& a, const std::wstring& b);
